#pragma once

#include "listeningport.h"

#include <QTcpServer>

namespace TestNet {

/// A loopback port nobody listens on right now.
inline quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

/// Whether something listens on TCP \a port, from the kernel's tables: no connection is made,
/// so the listening tool sees no client.
inline bool listening(quint16 port)
{
    return tcpPortListening(port);
}

} // namespace TestNet
