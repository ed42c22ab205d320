#pragma once

#include <QProcess>
#include <QStringList>

namespace TestNet {

/// Runs `ip` with \a arguments (a namespace or link of the test's own); true when it succeeded.
inline bool runIp(const QStringList &arguments)
{
    QProcess ip;
    ip.setProcessChannelMode(QProcess::ForwardedChannels);
    ip.start(QStringLiteral("ip"), arguments);
    return ip.waitForFinished(10000) && ip.exitStatus() == QProcess::NormalExit &&
           ip.exitCode() == 0;
}

} // namespace TestNet
