#pragma once

#include <QLocalServer>
#include <QString>

#include <functional>
#include <string>

class QLocalSocket;

// Takes the requests of later starts for the same file: one line each, from
// programs of this same user only, answered with one line.
class HelpServer {
public:
    using Handler = std::function<std::string(const std::string& request)>;
    explicit HelpServer(Handler handler);

    // Listens at the socket path; a socket left there by a window that is
    // gone is replaced. The caller holds the channel's lock.
    bool listen(const std::string& socketPath, QString& problem);

private:
    void take(QLocalSocket* socket);

    QLocalServer server_;
    Handler handler_;
};
