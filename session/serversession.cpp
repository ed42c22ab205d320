#include "serversession.h"

#include "failuretest.h"

#include <utility>

ServerSession::ServerSession(ToolAccess tool, std::function<QString()> portText, QObject *parent)
    : ToolSession(ResultWindowKind::server(), std::move(tool), parent),
      m_portText(std::move(portText))
{
    m_clock.start();
    m_restart.setSingleShot(true);
    connect(&m_restart, &QTimer::timeout, this, &ServerSession::restartTool);
    m_timer.start();
}

void ServerSession::onTick()
{
    if (m_failed || m_restart.isActive())
        return;
    if (!m_toolStarted) {
        startTool();
        return;
    }
    // Taken first: a tool found ended has all of its lines in the list already.
    const bool ended = !runInProgress();
    // Why the tool failed: that it cannot listen, else what it said last before it ended.
    QString message;
    bool cannotListen = false;
    // Every new line in order, and none kept: the tool runs for as long as the window is open.
    const QStringList lines = std::exchange(m_toolOutput, {});
    for (const QString &line : lines) {
        const QStringList fields = ParseString(line, QLatin1Char(','));
        if (isReportLine(fields)) {
            m_served = true;
            if (const std::optional<ReportOutcome> outcome =
                    applyReport(fields, ReportSide::Server, m_listeningPort))
                emit reported(*outcome);
            continue;
        }
        if (!cannotListen)
            message = line;
        cannotListen = cannotListen || reportsListenFailure(line);
        m_served = m_served || !cannotListen;
    }
    m_listenFailed = m_listenFailed || cannotListen;
    if (!ended && !cannotListen && !stoppedListening())
        return;
    // A taken port at the start is the user's to mend; started again it would fail the same.
    if (!m_restartedOnce && (cannotListen || startFailed()))
        giveUp(Failure::CannotListen, message);
    else
        toolEnded(message);
}

void ServerSession::startTool()
{
    m_toolStarted = true;
    m_listeningPort = m_portText();
    m_restartRule.started(m_clock.elapsed());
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

bool ServerSession::stoppedListening()
{
    const bool listens = tool().listening(m_listeningPort.toUShort());
    const bool stopped = m_seenListening && !listens;
    m_seenListening = m_seenListening || listens;
    return stopped;
}

void ServerSession::toolEnded(const QString &toolText)
{
    // Whatever listens on the port, it is not a tool that said it cannot.
    const bool served = !m_listenFailed && (m_served || m_seenListening || runCrashed());
    // One that cannot listen, or no longer does, may still run.
    stopRun();
    const qint64 wait = m_restartRule.ended(m_clock.elapsed(), served);
    if (wait < 0) {
        giveUp(Failure::KeepsEnding, toolText);
        return;
    }
    m_lastEndText = toolText;
    m_restart.start(int(wait));
}

void ServerSession::restartTool()
{
    if (closed())
        return;
    m_restartedOnce = true;
    m_served = false;
    m_seenListening = false;
    m_listenFailed = false;
    m_restartRule.started(m_clock.elapsed());
    const QString error = startRun(serverCommand(tool().tempDir, m_listeningPort));
    if (!error.isEmpty()) {
        m_failed = true;
        m_timer.stop();
        emit toolNotReady(error);
        return;
    }
    emit restarted(m_lastEndText);
}

void ServerSession::giveUp(Failure failure, const QString &toolText)
{
    m_failed = true;
    m_timer.stop();
    emit toolFailed(failure, toolText);
}
