#include "reportline.h"

namespace {

enum Field {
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

} // namespace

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
        values.Connection = ReportFields.at(RemoteAddress);
        return values;
    }
    const bool remoteFirst = isPort(ReportFields.at(RemotePort), listeningPort) &&
                             !isPort(ReportFields.at(LocalPort), listeningPort);
    values.Port = ReportFields.at(remoteFirst ? RemotePort : LocalPort);
    values.Connection = ReportFields.at(remoteFirst ? LocalAddress : RemoteAddress);
    return values;
}
