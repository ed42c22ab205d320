/*
 * Builds the failure messages for measuring from the current language's text table, joining fixed
 * texts with the server name, port or the tool's own output.
 */
#include "failuretexts.h"

#include "texttable.h"

using TextTable::text;

namespace FailureTexts {

QString connectionFailed(const QString &serverName)
{
    return text(Text::ConnectionFailed) + serverName + text(Text::HasFailed);
}

QString serverCannotListen(const QString &portText, const QString &toolText)
{
    // The two parts are joined by CRLF; an empty tool text is replaced by the table's text saying
    // the tool ended silently.
    return text(Text::CannotListen).arg(portText) + QStringLiteral("\r\n") +
           (toolText.isEmpty() ? text(Text::ToolEndedSilently) : toolText);
}

} // namespace FailureTexts
