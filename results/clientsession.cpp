#include "clientsession.h"

#include "failuretest.h"
#include "hostname.h"

#include <algorithm>

ClientSession::ClientSession(ToolAccess tool, QObject *parent)
    : ToolSession(ResultWindowKind::client(), std::move(tool), parent)
{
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
    m_lookingUp = m_lookup && m_lookup->lookUp(serverName);
    return m_lookingUp || beginRuns(serverName);
}

bool ClientSession::beginRuns(const QString &target)
{
    m_lookingUp = false;
    m_command = clientCommand(tool().tempDir, target, m_portText, m_bufferBytes);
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
}

void ClientSession::reset()
{
    m_linesSeen = 0;
    m_failureCount = 0;
    resetReports();
}

void ClientSession::onTick()
{
    if (!m_running || m_lookingUp)
        return;
    // Taken first: a run found ended has all of its lines in the list already.
    const bool runEnded = !runInProgress();
    if (m_skippingStaleRun) {
        if (!runEnded)
            return;
        m_skippingStaleRun = false;
        m_toolOutput.clear();
        m_linesSeen = 0;
        startNextRun();
        return;
    }
    if (m_toolOutput.size() > m_linesSeen) {
        m_linesSeen = m_toolOutput.size();
        const QStringList fields = ParseString(m_toolOutput.last(), QLatin1Char(','));
        ToolLine kind = readToolLine(fields);
        // The server took the connection and broke it off while data went out: what the
        // report counts never reached it.
        if (kind == ToolLine::Report &&
            std::any_of(m_toolOutput.cbegin(), m_toolOutput.cend() - 1, reportsBrokenConnection))
            kind = ToolLine::NothingCarried;
        switch (kind) {
        case ToolLine::Report:
            if (const std::optional<ReportOutcome> outcome =
                    applyReport(fields, ReportSide::Client, QString()))
                emit reported(*outcome);
            break;
        case ToolLine::NothingCarried:
            if (countFailure(StopReason::ServerClosedConnection))
                return;
            break;
        case ToolLine::Other:
            if (reportsFailure(m_toolOutput.first()) &&
                countFailure(startFailed() ? StopReason::ToolCannotStart
                             : reportsBrokenConnection(m_toolOutput.first())
                                 ? StopReason::ServerClosedConnection
                                 : StopReason::ConnectionFailed))
                return;
            break;
        }
    }
    if (runEnded) {
        m_toolOutput.clear();
        m_linesSeen = 0;
        startNextRun();
    }
}

bool ClientSession::countFailure(StopReason reason)
{
    if (++m_failureCount < FailureLimit)
        return false;
    m_failureCount = 0;
    stop();
    emit failed(reason, m_toolOutput.first());
    return true;
}

bool ClientSession::startNextRun()
{
    const QString error = startRun(m_command);
    if (error.isEmpty())
        return true;
    // Without a usable tool every further run would fail the same way.
    stop();
    emit toolNotReady(error);
    return false;
}
