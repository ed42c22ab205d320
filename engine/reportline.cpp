#include "reportline.h"

#include <QRegularExpression>

#include <algorithm>
#include <arpa/inet.h>
#include <limits>
#include <optional>

namespace {

enum Field {
    TimeStamp = 0,
    LocalAddress = 1,
    LocalPort = 2,
    RemoteAddress = 3,
    RemotePort = 4,
    Interval = 6,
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

// The tool prints addresses with inet_ntop(), so only what inet_pton() reads is one.
bool isAddress(const QString &field)
{
    const QByteArray text = field.toLatin1();
    if (text.size() != field.size() || text.contains('\0'))
        return false;
    unsigned char address[16];
    return ::inet_pton(AF_INET, text.constData(), address) == 1 ||
           ::inet_pton(AF_INET6, text.constData(), address) == 1;
}

// A time in seconds as the tool prints it ("%.1f"): digits, a point, digits.
std::optional<double> readSeconds(const QString &text)
{
    static const QRegularExpression seconds(QStringLiteral("^[0-9]{1,12}(\\.[0-9]{1,6})?$"));
    if (!seconds.match(text).hasMatch())
        return std::nullopt;
    return text.toDouble();
}

// The interval's length in seconds; empty when the field is no interval "a-b" with b >= a.
std::optional<double> intervalLength(const QString &field)
{
    const QStringList ends = field.split(QLatin1Char('-'));
    if (ends.size() != 2)
        return std::nullopt;
    const std::optional<double> start = readSeconds(ends.at(0));
    const std::optional<double> end = readSeconds(ends.at(1));
    if (!start || !end || *end < *start)
        return std::nullopt;
    return *end - *start;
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

ToolLine readToolLine(const QStringList &ReportFields)
{
    if (ReportFields.size() != ReportFieldCount)
        return ToolLine::Other;
    const QString &timeStamp = ReportFields.at(TimeStamp);
    const qulonglong int64Max = std::numeric_limits<qint64>::max();
    const std::optional<double> seconds = intervalLength(ReportFields.at(Interval));
    const bool reportShape =
        timeStamp.size() == 14 && isDigits(timeStamp) && isAddress(ReportFields.at(LocalAddress)) &&
        isAddress(ReportFields.at(RemoteAddress)) && isPortField(ReportFields.at(LocalPort)) &&
        isPortField(ReportFields.at(RemotePort)) && seconds &&
        isNumberUpTo(ReportFields.at(Bytes), int64Max) &&
        isNumberUpTo(ReportFields.at(Bits), int64Max);
    if (!reportShape)
        return ToolLine::Other;
    const bool speedForNoBytes =
        ReportFields.at(Bytes).toLongLong() == 0 && ReportFields.at(Bits).toLongLong() > 0;
    return *seconds > 0 && !speedForNoBytes ? ToolLine::Report : ToolLine::NothingCarried;
}

bool isReportLine(const QStringList &ReportFields)
{
    return readToolLine(ReportFields) == ToolLine::Report;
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
