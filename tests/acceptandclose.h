#pragma once

#include <QProcess>

/// Starts, in \a server, a Python server on loopback \a port that accepts every connection and
/// closes it at once, as a forwarder without a backend does; true once it listens.
inline bool startAcceptAndCloseServer(QProcess &server, const QString &port)
{
    static const char script[] = R"py(
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))
s.listen(16)
print("listening", flush=True)
while True:
    s.accept()[0].close()
)py";
    server.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), port});
    return server.waitForReadyRead(30000);
}
