#pragma once

#include "consolerunner.h"
#include "listeningport.h"
#include "reportoutcome.h"
#include "reportstep.h"

#include <QObject>
#include <QStringList>
#include <QTime>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

/// Makes a fresh runner for the measuring tool; the real one is a ProcessRunner.
using RunnerFactory = std::function<std::unique_ptr<ConsoleRunner>()>;

/// Runners that start the real tool as a child process.
RunnerFactory processRunners();

/// \brief What making the measuring tool ready gives.
struct PreparedTool
{
    /// Empty when the tool is ready.
    QString error;
    /// The checked file to start; none to start the tool by its path.
    std::shared_ptr<const ExecutableFile> executable;
};

/// Makes the measuring tool ready right before it starts.
using ToolPreparation = std::function<PreparedTool()>;

/// \brief How a session reaches the measuring tool.
struct ToolAccess
{
    /// The folder that holds the tool, without a trailing separator.
    QString tempDir;
    RunnerFactory makeRunner;
    /// Called before every start; may be empty when there is nothing to prepare.
    ToolPreparation prepare;
    /// Whether something listens on a TCP port: how a server session sees its tool listen.
    std::function<bool(quint16)> listening = tcpPortListening;
};

/*!
 * \brief What the server and the client session share: the tool's runner and output, the
 * report step and the 100 ms tick.
 *
 * A session needs no window: the result windows and a command-line mode drive the very same
 * run logic and only apply what it reports. Lines are handed over on this object's thread.
 */
class ToolSession : public QObject
{
    Q_OBJECT

public:
    static constexpr int TickInterval = 100;

    ~ToolSession() override;

    /// One tick's work; the timer calls it, and a run's end calls it at once (queued).
    void tick();

    /// Stops the timer, then a run in progress, and lets go of the runner; returns when the
    /// tool has ended. Nothing starts afterwards.
    void close();

    ReportStep &reportStep() { return m_reportStep; }
    const ReportStep &reportStep() const { return m_reportStep; }
    /// The rows a list holds after every outcome reported so far was applied to it.
    int rowCount() const { return m_rowCount; }
    /// The tool's lines not yet let go of.
    const QStringList &toolOutput() const { return m_toolOutput; }
    /// The time that stamps each row; the system's clock unless a test sets another.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

signals:
    /// An accepted report line: what it changes in a result list and chart.
    void reported(const ReportOutcome &outcome);
    /// The tool could not be made ready before a start: nothing was started and the session
    /// starts nothing more by itself.
    void toolNotReady(const QString &error);

protected:
    ToolSession(const ResultWindowKind &kind, ToolAccess tool, QObject *parent);

    virtual void onTick() = 0;

    /// Prepares the tool, then starts \a command unless a run is still going. Returns the
    /// preparation's error text, empty when it went well; nothing was started after an error.
    QString startRun(const ToolCommand &command);
    /// Whether the runner reports a run in progress.
    bool runInProgress() const;
    /// Ends a run in progress; returns when the tool has ended.
    void stopRun();
    /// Whether close() was called: nothing starts any more.
    bool closed() const { return m_closed; }
    /// Whether the last start failed, so the run's lines are the runner's own.
    bool startFailed() const { return m_startFailed; }
    /// Whether the last run ended by a crash.
    bool runCrashed() const { return m_runner && m_runner->crashed(); }

    /// The report step for one split report line; empty when the line was dropped.
    std::optional<ReportOutcome> applyReport(const QStringList &fields, ReportSide side,
                                             const QString &listeningPort);
    /// Statistics, grade and rows as at creation.
    void resetReports();

    const ToolAccess &tool() const { return m_tool; }

    QTimer m_timer;
    QStringList m_toolOutput;

private:
    ToolAccess m_tool;
    std::unique_ptr<ConsoleRunner> m_runner;
    ReportStep m_reportStep;
    std::function<QDateTime()> m_clock;
    int m_rowCount = 0;
    bool m_startFailed = false;
    bool m_closed = false;
};
