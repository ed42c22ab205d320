#include "reportline.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

enum Field {
    TimeStamp = 0,
    LocalAddress = 1,
    LocalPort = 2,
    RemoteAddress = 3,
    RemotePort = 4,
    Bytes = 7,
    Bits = 8
};

// Numeric, since the port text is passed on as typed ("05020") and the tool prints 5020.
bool isPort(const QString &field, const QString &port)
{
    bool fieldOk = false;
    bool portOk = false;
    const uint fieldValue = field.toUInt(&fieldOk);
    const uint portValue = port.toUInt(&portOk);
    return fieldOk && portOk ? fieldValue == portValue : field == port;
}

bool isDigits(const QString &field)
{
    return !field.isEmpty() && std::all_of(field.cbegin(), field.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// Plain digits that fit \a maximum.
bool isNumberUpTo(const QString &field, qulonglong maximum)
{
    bool ok = false;
    return isDigits(field) && field.toULongLong(&ok) <= maximum && ok;
}

bool isPortField(const QString &field)
{
    return isNumberUpTo(field, 65535) && field.toUInt() != 0;
}

// A server listening on IPv6 too reports an IPv4 client as "::ffff:a.b.c.d".
QString shownAddress(const QString &address)
{
    static const QRegularExpression mappedIPv4(
        QStringLiteral("^::ffff:([0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3})$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = mappedIPv4.match(address);
    return match.hasMatch() ? match.captured(1) : address;
}

} // namespace

bool isReportLine(const QStringList &ReportFields)
{
    if (ReportFields.size() < ReportFieldCount)
        return false;
    const QString &timeStamp = ReportFields.at(TimeStamp);
    const qulonglong int64Max = std::numeric_limits<qint64>::max();
    return timeStamp.size() == 14 && isDigits(timeStamp) &&
           isPortField(ReportFields.at(LocalPort)) && isPortField(ReportFields.at(RemotePort)) &&
           isNumberUpTo(ReportFields.at(Bytes), int64Max) &&
           isNumberUpTo(ReportFields.at(Bits), int64Max);
}

QStringList ParseString(const QString &text, QChar separator)
{
    // split() always adds the part after the last separator; the line format keeps it only
    // when it is not empty ("a,b," has two fields, "" none).
    QStringList fields = text.split(separator);
    if (fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

TOutputValues readOutputValues(const QStringList &ReportFields, ReportSide side,
                               const QString &listeningPort)
{
    TOutputValues values;
    values.Transfer = ReportFields.at(Bytes);
    values.Speed = ReportFields.at(Bits);
    if (side == ReportSide::Client) {
        values.Port = ReportFields.at(RemotePort);
        values.Connection = shownAddress(ReportFields.at(RemoteAddress));
        return values;
    }
    const bool remoteFirst = isPort(ReportFields.at(RemotePort), listeningPort) &&
                             !isPort(ReportFields.at(LocalPort), listeningPort);
    values.Port = ReportFields.at(remoteFirst ? RemotePort : LocalPort);
    values.Connection = shownAddress(ReportFields.at(remoteFirst ? LocalAddress : RemoteAddress));
    return values;
}
