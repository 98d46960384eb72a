/*
 * Answers one request line per local connection, driven by the Qt event loop. Each new connection
 * passes from the server's signal to take, which checks the user at the other end before reading
 * anything. The timeout and the reading are bound to the socket object, so they go when it is
 * deleted after disconnecting.
 */
#include "HelpServer.h"

#include <QLocalSocket>
#include <QTimer>

#include <unistd.h>

namespace {

constexpr qint64 longestRequest = 256;
// A start that connects and says nothing is dropped after this.
constexpr int requestMilliseconds = 5000;

}  // namespace

HelpServer::HelpServer(Handler handler, PeerUser peerUserOf)
    : handler_(std::move(handler)), peerUserOf_(std::move(peerUserOf))
{
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection())
            take(socket);
    });
}

bool HelpServer::listen(const std::string& socketPath, QString& problem)
{
    const QString path = QString::fromLocal8Bit(socketPath.c_str());
    // This removes the socket file even if a window still listens there, so the caller must have
    // asked first and found none.
    QLocalServer::removeServer(path);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(path))
        return true;
    problem = server_.errorString();
    return false;
}

void HelpServer::take(QLocalSocket* socket)
{
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // An unknown user is an empty optional, which equals no user id, so it is refused as well.
    if (peerUserOf_(static_cast<int>(socket->socketDescriptor())) != ::getuid()) {
        socket->abort();
        return;
    }
    QTimer::singleShot(requestMilliseconds, socket, [socket] { socket->abort(); });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) {
            // An unfinished line waits for more data: 256 bytes without a line feed are kept, 257
            // end the connection.
            if (socket->bytesAvailable() > longestRequest)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(longestRequest + 1).trimmed();
        const std::string answer = handler_(line.toStdString()) + "\n";
        socket->write(answer.data(), static_cast<qint64>(answer.size()));
        // Qt first sends what is still waiting to be written, so the answer is not cut off.
        socket->disconnectFromServer();
    });
}
