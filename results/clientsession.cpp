/*
 * Runs the measuring tool again and again for one client connection and turns its output into
 * reports. start() builds the command, clears the failure streak and starts the first run before
 * the tick timer; each onTick() reads the newest line, and a run found ended goes to runEnded(),
 * which frees its lines and starts the next run at once or through the single-shot m_nextRun.
 * Without keepGoing, failureStop() stops the session at FailureLimit; with it, runFailed() tells
 * each failed run.
 */
#include "clientsession.h"

#include "failuretest.h"
#include "runspacing.h"

#include <algorithm>

ClientSession::ClientSession(ToolAccess tool, QObject *parent)
    : ToolSession(ResultWindowKind::client(), std::move(tool), parent)
{
    m_nextRun.setSingleShot(true);
    connect(&m_nextRun, &QTimer::timeout, this, &ClientSession::startNextRun);
}

bool ClientSession::start(const QString &serverName, const QString &portText, qint64 bufferBytes)
{
    // Built once here, so a pace set later changes the runs only from the next start().
    m_command = clientCommand(tool().tempDir, serverName, portText, bufferBytes, m_pace.run);
    m_running = true;
    m_failedInRow = 0;
    // When the first run cannot start, the tick timer stays off and the session is already
    // stopped.
    if (!startNextRun())
        return false;
    m_timer.start();
    return true;
}

void ClientSession::stop()
{
    m_running = false;
    m_timer.stop();
    m_nextRun.stop();
}

void ClientSession::reset()
{
    m_linesSeen = 0;
    m_failureCount = 0;
    resetReports();
}

void ClientSession::onTick()
{
    // Between runs nothing runs and nothing is printed.
    if (!m_running || m_nextRun.isActive())
        return;
    // Taken first: a run found ended has all of its lines in the list already.
    const bool runEnded = !runInProgress();
    // Only the newest line is parsed: when three lines arrived since the last tick, the first two
    // are never looked at.
    if (m_toolOutput.size() > m_linesSeen) {
        m_linesSeen = m_toolOutput.size();
        const QStringList fields = ParseString(m_toolOutput.last(), QLatin1Char(','));
        if (!isReportLine(fields)) {
            // A line that is no report leads to the failure test, which looks at the run's first
            // line rather than this one.
            if (failureStop())
                return;
        } else if (const std::optional<ReportOutcome> outcome =
                       applyReport(fields, ReportSide::Client, QString())) {
            m_runReported = true;
            emit reported(*outcome);
        }
    }
    if (runEnded)
        this->runEnded();
}

void ClientSession::runEnded()
{
    if (m_pace.keepGoing) {
        if (m_runReported) {
            m_failedInRow = 0;
        } else {
            ++m_failedInRow;
            const auto failureLine =
                std::find_if(m_toolOutput.cbegin(), m_toolOutput.cend(), reportsFailure);
            emit runFailed(startFailed() ? StopReason::ToolCannotStart
                                         : StopReason::ConnectionFailed,
                           failureLine != m_toolOutput.cend()
                               ? *failureLine
                               : (m_toolOutput.isEmpty() ? QString() : m_toolOutput.last()));
        }
    }
    m_toolOutput.clear();
    m_linesSeen = 0;
    // A slot of runFailed() may have stopped or closed the session.
    if (!m_running)
        return;
    // Spacing counts from the run's start: with a spacing of 5000 ms and a run that took 1200 ms,
    // the next run waits 3800 ms; a run longer than its spacing is followed at once.
    const qint64 wait =
        runSpacing(m_pace.interval, m_failedInRow).count() - m_sinceRunStart.elapsed();
    if (wait > 0)
        m_nextRun.start(int(wait));
    else
        startNextRun();
}

bool ClientSession::failureStop()
{
    if (m_pace.keepGoing)
        return false;
    if (reportsFailure(m_toolOutput.first())) {
        ++m_failureCount;
        emit failureCounted();
    }
    if (m_failureCount < FailureLimit)
        return false;
    m_failureCount = 0;
    // Stopped before the signal, so its slots find the session no longer running.
    stop();
    emit failed(startFailed() ? StopReason::ToolCannotStart : StopReason::ConnectionFailed,
                m_toolOutput.first());
    return true;
}

bool ClientSession::startNextRun()
{
    // Cleared and restarted for each run, so runEnded() judges and spaces this run alone.
    m_runReported = false;
    m_sinceRunStart.start();
    const QString error = startRun(m_command);
    if (error.isEmpty())
        return true;
    // Without a usable tool every further run would fail the same way.
    stop();
    emit toolNotReady(error);
    return false;
}
