#include "clientsession.h"

#include "failuretest.h"
#include "hostname.h"
#include "runspacing.h"

#include <algorithm>

ClientSession::ClientSession(ToolAccess tool, QObject *parent)
    : ToolSession(ResultWindowKind::client(), std::move(tool), parent)
{
    m_nextRun.setSingleShot(true);
    connect(&m_nextRun, &QTimer::timeout, this, &ClientSession::startNextRun);
}

void ClientSession::setServerLookup(std::unique_ptr<ServerLookup> lookup)
{
    m_lookup = std::move(lookup);
    connect(m_lookup.get(), &ServerLookup::found, this, [this](const QString &target) {
        if (m_running && m_lookingUp)
            beginRuns(target);
    });
}

bool ClientSession::start(const QString &serverName, const QString &portText, qint64 bufferBytes)
{
    if (!canNameHost(serverName)) {
        stop();
        emit failed(StopReason::ConnectionFailed, QString());
        return false;
    }
    m_portText = portText;
    m_bufferBytes = bufferBytes;
    m_running = true;
    m_failedInRow = 0;
    m_lookingUp = m_lookup && m_lookup->lookUp(serverName);
    return m_lookingUp || beginRuns(serverName);
}

bool ClientSession::beginRuns(const QString &target)
{
    m_lookingUp = false;
    m_command = clientCommand(tool().tempDir, target, m_portText, m_bufferBytes, m_pace.run);
    // Lines printed before or during the stop were measured then, not now.
    m_toolOutput.clear();
    m_linesSeen = 0;
    m_skippingStaleRun = runInProgress();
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
    // While the name is looked up and between runs nothing runs and nothing is printed.
    if (!m_running || m_lookingUp || m_nextRun.isActive())
        return;
    // Taken first: a run found ended has all of its lines in the list already.
    if (runInProgress())
        return;
    if (m_skippingStaleRun) {
        m_skippingStaleRun = false;
        m_toolOutput.clear();
        m_linesSeen = 0;
        startNextRun();
        return;
    }
    // A run is judged once, when it has ended: its lines come over several ticks, and a
    // failure seen in the first of them would count again at each later one.
    std::optional<StopReason> failure;
    if (m_toolOutput.size() > m_linesSeen) {
        m_linesSeen = m_toolOutput.size();
        failure = judgeRun();
        if (failure && !m_pace.keepGoing && countFailure(*failure))
            return;
    }
    runEnded(failure);
}

std::optional<ClientSession::StopReason> ClientSession::judgeRun()
{
    const QStringList fields = ParseString(m_toolOutput.last(), QLatin1Char(','));
    ToolLine kind = readToolLine(fields);
    // The server took the connection and broke it off while data went out: what the report
    // counts never reached it.
    const bool broken =
        std::any_of(m_toolOutput.cbegin(), m_toolOutput.cend() - 1, reportsBrokenConnection);
    if (kind == ToolLine::Report && broken)
        kind = ToolLine::NothingCarried;
    switch (kind) {
    case ToolLine::Report:
        if (const std::optional<ReportOutcome> outcome =
                applyReport(fields, ReportSide::Client, QString())) {
            m_runReported = true;
            emit reported(*outcome);
        }
        return std::nullopt;
    case ToolLine::NothingCarried:
        return StopReason::ServerClosedConnection;
    case ToolLine::Other:
        break;
    }
    if (!reportsFailure(m_toolOutput.first()))
        return std::nullopt;
    if (startFailed())
        return StopReason::ToolCannotStart;
    return broken || reportsBrokenConnection(m_toolOutput.last())
               ? StopReason::ServerClosedConnection
               : StopReason::ConnectionFailed;
}

void ClientSession::runEnded(std::optional<StopReason> failure)
{
    if (m_pace.keepGoing) {
        if (m_runReported) {
            m_failedInRow = 0;
        } else {
            ++m_failedInRow;
            const auto failureLine =
                std::find_if(m_toolOutput.cbegin(), m_toolOutput.cend(), reportsFailure);
            emit runFailed(failure.value_or(startFailed() ? StopReason::ToolCannotStart
                                                          : StopReason::ConnectionFailed),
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
    const qint64 wait =
        runSpacing(m_pace.interval, m_failedInRow).count() - m_sinceRunStart.elapsed();
    if (wait > 0)
        m_nextRun.start(int(wait));
    else
        startNextRun();
}

bool ClientSession::countFailure(StopReason reason)
{
    emit failureCounted();
    if (++m_failureCount < FailureLimit)
        return false;
    m_failureCount = 0;
    stop();
    emit failed(reason, m_toolOutput.first());
    return true;
}

bool ClientSession::startNextRun()
{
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
