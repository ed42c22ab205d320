/*
 * Scans the kernel's IPv4 and IPv6 TCP tables for a local port in listen state. A table that
 * cannot be opened is skipped.
 */
#include "listeningport.h"

#include <QFile>
#include <QString>
#include <QStringList>

bool tcpPortListening(quint16 port)
{
    // Ports appear as four uppercase hex digits, so 5020 becomes ":139C ". The trailing blank,
    // also appended to the field, anchors the match to the field's end.
    const QString local = QStringLiteral(":%1 ").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QStringList fields =
                QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
            // Fields: slot, local address:port, remote address:port, state (0A is LISTEN).
            if (fields.size() > 3 && (fields.at(1) + QLatin1Char(' ')).endsWith(local) &&
                fields.at(3) == QLatin1String("0A"))
                return true;
        }
    }
    return false;
}
