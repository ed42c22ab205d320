/*
 * Rejects a server name if any character is a comma, a control character, or a line or paragraph
 * separator.
 */
#include "hostname.h"

#include <algorithm>

bool canNameHost(const QString &serverName)
{
    return std::none_of(serverName.cbegin(), serverName.cend(), [](QChar c) {
        const QChar::Category category = c.category();
        return c == QLatin1Char(',') || category == QChar::Other_Control ||
               category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
    });
}
