#pragma once

#include "HelpChannel.h"

#include <QLocalServer>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QLocalSocket;

// Takes the requests of later starts for the same file: one line each, from
// programs of this same user only, answered with one line.
class HelpServer {
public:
    using Handler = std::function<std::string(const std::string& request)>;
    // The user of the program at the other end of a connection: the
    // system's answer (peerUser), or what a test says.
    using PeerUser = std::function<std::optional<unsigned>(int socketFd)>;
    explicit HelpServer(Handler handler, PeerUser peerUserOf = peerUser);

    // Listens at the socket path; a socket left there by a window that is
    // gone is replaced. The caller holds the channel's lock.
    bool listen(const std::string& socketPath, QString& problem);

private:
    void take(QLocalSocket* socket);

    QLocalServer server_;
    Handler handler_;
    PeerUser peerUserOf_;
};
