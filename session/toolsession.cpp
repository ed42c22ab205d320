/*
 * Holds the run plumbing both sessions share: a runner made at the first start, the output list it
 * fills, a 100 ms tick that stops mattering once closed, and the report step with a row count that
 * mirrors the list. startRun prepares and starts the tool, and the runner's finished signal feeds
 * tick. applyReport stamps each accepted line with its time, speed and bytes.
 */
#include "toolsession.h"

#include "processrunner.h"

#include <QDateTime>

RunnerFactory processRunners()
{
    return [] { return std::make_unique<ProcessRunner>(); };
}

ToolSession::ToolSession(const ResultWindowKind &kind, ToolAccess tool, QObject *parent)
    : QObject(parent), m_tool(std::move(tool)), m_reportStep(kind),
      m_clock(&QDateTime::currentDateTime)
{
    m_timer.setInterval(TickInterval);
    connect(&m_timer, &QTimer::timeout, this, &ToolSession::tick);
}

ToolSession::~ToolSession()
{
    // Ends any running tool and drops the runner before the members are destroyed.
    close();
}

void ToolSession::tick()
{
    // A queued finished signal can still arrive after close(); this flag makes it do nothing.
    if (!m_closed)
        onTick();
}

void ToolSession::close()
{
    m_closed = true;
    m_timer.stop();
    stopRun();
    m_runner.reset();
}

QString ToolSession::startRun(const ToolCommand &command)
{
    // A session closed from a slot of its own tick starts nothing more.
    if (m_closed)
        return QString();
    ToolCommand checked = command;
    // Preparation runs before every start, so its error stops this start without touching the
    // runner.
    if (m_tool.prepare) {
        PreparedTool prepared = m_tool.prepare();
        if (!prepared.error.isEmpty())
            return prepared.error;
        // A null executable from preparation leaves the command starting the tool by its path.
        checked.executable = std::move(prepared.executable);
    }
    if (!m_runner) {
        m_runner = m_tool.makeRunner();
        // The runner appends its lines straight into m_toolOutput, which onTick reads.
        m_runner->setOutput(&m_toolOutput);
        // The next tick's work follows a run's end at once, not at the next timer tick.
        connect(m_runner.get(), &ConsoleRunner::finished, this, &ToolSession::tick,
                Qt::QueuedConnection);
    }
    // A run still going is left alone and counts as success, with an empty error.
    if (m_runner->isRunning())
        return QString();
    m_runner->setCommand(checked);
    // A failed start is not an error text here; onTick learns of it through startFailed().
    m_startFailed = !m_runner->start();
    return QString();
}

bool ToolSession::runInProgress() const
{
    return m_runner && m_runner->isRunning();
}

void ToolSession::stopRun()
{
    if (runInProgress())
        m_runner->stop();
}

std::optional<ReportOutcome> ToolSession::applyReport(const QStringList &fields, ReportSide side,
                                                      const QString &listeningPort)
{
    const TOutputValues values = readOutputValues(fields, side, listeningPort);
    const QDateTime now = m_clock();
    std::optional<ReportOutcome> outcome = m_reportStep.apply(values, m_rowCount, now.time());
    if (outcome) {
        // Mirrors applyReport on the list: clearAfter leaves 0 rows and clearBefore leaves only
        // the new row; otherwise 7 rows become 8.
        m_rowCount = outcome->clearAfter ? 0 : (outcome->clearBefore ? 1 : m_rowCount + 1);
        // A report line holds both as plain digits.
        outcome->bitsPerSecond = values.Speed.toLongLong();
        outcome->bytes = values.Transfer.toLongLong();
        outcome->measuredAt = now;
    }
    return outcome;
}

void ToolSession::resetReports()
{
    m_reportStep.reset();
    m_rowCount = 0;
}
