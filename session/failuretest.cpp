/*
 * Sorts lines of the tool's output by case-insensitive substring matches: general failures, a
 * server's failure to listen, and a connection broken while writing. Each test looks at one line
 * on its own and knows nothing of the run it came from.
 */
#include "failuretest.h"

#include <QStringList>

namespace {

bool containsAny(const QString &line, const QStringList &words)
{
    for (const QString &word : words) {
        if (line.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool reportsFailure(const QString &line)
{
    // Static, so the list is built once, on the first call.
    static const QStringList failureWords = {
        QStringLiteral("failed:"),
        QStringLiteral("error:"),
        QStringLiteral("unknown host"),
        QStringLiteral("host name lookup failure"),
        QStringLiteral("no address associated with name"),
        QStringLiteral("unknown server error"),
        QStringLiteral("unknown resolver error"),
    };
    return containsAny(line, failureWords);
}

bool reportsListenFailure(const QString &line)
{
    // "recv failed" is not listed, so a server's line about one client breaking off does not
    // match.
    static const QStringList listenFailureWords = {
        QStringLiteral("bind failed"),
        QStringLiteral("listen failed"),
    };
    return containsAny(line, listenFailureWords);
}

bool reportsBrokenConnection(const QString &line)
{
    // Such a line also contains "failed:", so reportsFailure() is true for it as well.
    return line.contains(QLatin1String("write failed:"), Qt::CaseInsensitive);
}
