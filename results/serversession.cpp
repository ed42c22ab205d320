#include "serversession.h"

#include "failuretest.h"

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
    QString failure;
    bool failed = toolEnded;
    const QStringList lines = std::exchange(m_toolOutput, {});
    m_linesSeen = 0;
    for (const QString &line : lines) {
        const QStringList fields = ParseString(line, QLatin1Char(','));
        if (isReport(fields)) {
            if (const std::optional<ReportOutcome> outcome =
                    applyReport(fields, ReportSide::Server, m_listeningPort))
                emit reported(*outcome);
            continue;
        }
        m_lastMessage = line;
        failed = failed || reportsListenFailure(line);
    }
    if (!failed)
        return;
    m_failed = true;
    m_timer.stop();
    emit toolFailed(m_lastMessage);
}

void ServerSession::startTool()
{
    m_toolStarted = true;
    m_listeningPort = m_portText();
    const QString error = startRun(serverCommand(tool().tempDir, m_listeningPort));
    if (error.isEmpty())
        return;
    m_failed = true;
    m_timer.stop();
    emit toolNotReady(error);
}
