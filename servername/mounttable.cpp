#include "mounttable.h"

#include <QFile>

namespace MountTable {

namespace {
/// mountinfo writes blanks, tabs, line breaks and backslashes as three octal digits.
QString unescape(const QString &field)
{
    QString result;
    result.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == QLatin1Char('\\') && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                result.append(QChar(code));
                i += 3;
                continue;
            }
        }
        result.append(field[i]);
    }
    return result;
}
} // namespace

QList<MountEntry> parse(const QString &mountInfo)
{
    QList<MountEntry> entries;
    const QStringList lines = mountInfo.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // id, parent, device, root, mount point, options, optional fields..., "-", type, source
        const int separator = fields.indexOf(QStringLiteral("-"), 6);
        if (separator < 0 || separator + 2 >= fields.size())
            continue;
        entries.append({unescape(fields[3]), unescape(fields[4]), fields[separator + 1],
                        unescape(fields[separator + 2])});
    }
    return entries;
}

QString readOwn()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Read to the end: procfs files report no size.
    return QString::fromUtf8(file.readAll());
}

} // namespace MountTable
