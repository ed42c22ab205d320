/*
 * Cleans server-name text by cutting it at its first line break and dropping other control
 * characters, then proposes a name only when it differs from this computer's.
 */
#include "servername.h"

namespace ServerName {

namespace {
bool breaksLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x0085) ||
           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}
} // namespace

QString clean(const QString &name)
{
    QString result;
    result.reserve(name.size());
    for (const QChar c : name) {
        // Tested before the category check: '\n', '\r' and U+0085 are also Other_Control and would
        // otherwise be dropped rather than end the name.
        if (breaksLine(c))
            break;
        if (c.category() != QChar::Other_Control)
            result.append(c);
    }
    return result;
}

QString proposed(const QString &node, const QString &computerName)
{
    const QString name = clean(node);
    // Both sides are cleaned, so "srv1\n" against "SRV1" proposes nothing.
    if (name.compare(clean(computerName), Qt::CaseInsensitive) == 0)
        return QString();
    return name;
}

} // namespace ServerName
