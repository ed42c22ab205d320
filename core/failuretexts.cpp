/*
 * Builds the messages that say why measuring stopped, from TextTable texts in the current
 * language. The two-line messages join their parts with CRLF, and the tool's own text, when there
 * is any, follows the fixed message.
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
    // An empty tool text is replaced by ToolEndedSilently, so the second line is never empty.
    return text(Text::CannotListen).arg(portText) + QStringLiteral("\r\n") +
           (toolText.isEmpty() ? text(Text::ToolEndedSilently) : toolText);
}

QString serverToolKeepsEnding(int times, int seconds, const QString &toolText)
{
    const QString stops = text(Text::ToolKeepsEnding).arg(times).arg(seconds);
    return toolText.isEmpty() ? stops : stops + QStringLiteral("\r\n") + toolText;
}

QString serverToolRestarted(const QString &portText, const QString &toolText)
{
    const QString restarted = text(Text::ToolRestarted).arg(portText);
    // This message stays on one line, with the tool's text in parentheses.
    return toolText.isEmpty() ? restarted : restarted + QStringLiteral(" (") + toolText + ')';
}

} // namespace FailureTexts
