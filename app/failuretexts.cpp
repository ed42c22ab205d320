#include "failuretexts.h"

#include "texttable.h"

using TextTable::text;

namespace FailureTexts {

QString connectionFailed(const QString &serverName)
{
    return text(369) + serverName + text(370);
}

QString serverCannotListen(const QString &portText, const QString &toolText)
{
    return text(397).arg(portText) + QStringLiteral("\r\n") +
           (toolText.isEmpty() ? text(398) : toolText);
}

} // namespace FailureTexts
