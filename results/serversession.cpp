#include "serversession.h"

#include "failuretest.h"

#include <utility>

ServerSession::ServerSession(ToolAccess tool, std::function<QString()> portText, QObject *parent)
    : ToolSession(ResultWindowKind::server(), std::move(tool), parent),
      m_portText(std::move(portText))
{
    m_timer.start();
}

void ServerSession::onTick()
{
    if (m_failed)
        return;
    if (!m_toolStarted) {
        startTool();
        return;
    }
    // Taken first: a tool found ended has all of its lines in the list already.
    const bool toolEnded = !runInProgress();
    // Why the tool failed: that it cannot listen, else what it said last before it ended.
    QString message;
    bool cannotListen = false;
    // Every new line in order, and none kept: the tool runs for as long as the window is open.
    const QStringList lines = std::exchange(m_toolOutput, {});
    for (const QString &line : lines) {
        const QStringList fields = ParseString(line, QLatin1Char(','));
        if (isReportLine(fields)) {
            if (const std::optional<ReportOutcome> outcome =
                    applyReport(fields, ReportSide::Server, m_listeningPort))
                emit reported(*outcome);
            continue;
        }
        if (!cannotListen)
            message = line;
        cannotListen = cannotListen || reportsListenFailure(line);
    }
    if (!toolEnded && !cannotListen)
        return;
    m_failed = true;
    m_timer.stop();
    emit toolFailed(message);
}

void ServerSession::startTool()
{
    m_toolStarted = true;
    m_listeningPort = m_portText();
    const QString error = startRun(serverCommand(tool().tempDir, m_listeningPort));
    if (error.isEmpty()) {
        if (runInProgress())
            emit started(m_listeningPort);
        return;
    }
    m_failed = true;
    m_timer.stop();
    emit toolNotReady(error);
}
