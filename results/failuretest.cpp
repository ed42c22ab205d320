/*
 * Tests a tool line against a fixed list of failure texts, ignoring letter case.
 */
#include "failuretest.h"

#include <QStringList>

bool reportsFailure(const QString &line)
{
    static const QStringList failureWords = {
        QStringLiteral("failed:"),
        QStringLiteral("error:"),
        QStringLiteral("unknown host"),
        QStringLiteral("host name lookup failure"),
        QStringLiteral("no address associated with name"),
        QStringLiteral("unknown server error"),
        QStringLiteral("unknown resolver error"),
    };
    // Any listed text found anywhere in the line counts; an empty line matches none.
    for (const QString &word : failureWords) {
        if (line.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
