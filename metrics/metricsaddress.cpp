/*
 * Converts a metrics address to text and back. text() writes the forms that parseMetricsAddress()
 * accepts: Any as a bare ":PORT", and IPv6 in brackets.
 */
#include "metricsaddress.h"

QString MetricsAddress::text() const
{
    if (address == QHostAddress::Any)
        return QStringLiteral(":%1").arg(port);
    if (address.protocol() == QAbstractSocket::IPv6Protocol)
        return QStringLiteral("[%1]:%2").arg(address.toString()).arg(port);
    return QStringLiteral("%1:%2").arg(address.toString()).arg(port);
}

std::optional<MetricsAddress> parseMetricsAddress(const QString &text)
{
    // The last colon splits host from port, so "[::1]:9466" gives host "[::1]" and port "9466".
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QString host = text.left(colon);
    const QString portText = text.mid(colon + 1);

    MetricsAddress parsed;
    // Digits only: toUShort() would also take a sign or blanks.
    if (portText.isEmpty() || portText.size() > 5 ||
        !std::all_of(portText.begin(), portText.end(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    // Five digits at most, so the value cannot overflow; 0 and 70000 are still refused here.
    const int port = portText.toInt();
    if (port < 1 || port > 65535)
        return std::nullopt;
    parsed.port = quint16(port);

    // An empty host keeps the default Any address, so ":9465" listens on every interface.
    if (host.isEmpty())
        return parsed;
    const bool bracketed = host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'));
    const QString literal = bracketed ? host.mid(1, host.size() - 2) : host;
    // An IPv6 address needs its brackets, or its last group would read as the port.
    if (!parsed.address.setAddress(literal) ||
        bracketed != (parsed.address.protocol() == QAbstractSocket::IPv6Protocol))
        return std::nullopt;
    return parsed;
}
