#pragma once

#include "toolsession.h"

#include <QElapsedTimer>

#include <chrono>

/*!
 * \brief The client's run cycle: one-second runs one after another from start() until stop(),
 * close() or the third failure.
 *
 * Each tick takes the runner's is-running state first, then looks at the newest new line: a
 * report line gives an outcome, any other line goes to the failure test on the run's first
 * line. A run found ended lets go of its lines and the next run starts, at once or when the
 * pace's interval since its start has passed. Runs never overlap.
 */
class ClientSession : public ToolSession
{
    Q_OBJECT

public:
    /// The failure observation that stops the connection.
    static constexpr int FailureLimit = 3;

    /// Why a connection stopped by itself.
    enum class StopReason {
        ConnectionFailed, ///< the tool reported a failed run, the third time
        ToolCannotStart,  ///< the runner could not start the tool, the third time
    };
    Q_ENUM(StopReason)

    /// \brief How runs follow each other; the windows keep the defaults.
    struct Pace
    {
        /// Length and direction of each run.
        ClientRun run;
        /// From one run's start to the next; zero runs them back to back.
        std::chrono::milliseconds interval{0};
        /// Failures never stop the connection: each failed run is told by runFailed(), and
        /// the runs back off while they fail (runSpacing()).
        bool keepGoing = false;
    };

    explicit ClientSession(ToolAccess tool, QObject *parent = nullptr);

    /// Starts measuring against \a serverName; a run begun before a stop() finishes first.
    /// False when the tool could not be made ready (after toolNotReady()); nothing runs then.
    bool start(const QString &serverName, const QString &portText, qint64 bufferBytes);
    /// Taken at the next start().
    void setPace(const Pace &pace) { m_pace = pace; }
    /// Starts no further run; one in progress finishes by itself and is not read.
    void stop();
    /// Failure count, statistics and rows as at creation (a new server name).
    void reset();

    bool running() const { return m_running; }
    int failureCount() const { return m_failureCount; }

signals:
    /// The connection has stopped by itself; \a toolText is the failing run's first line.
    void failed(ClientSession::StopReason reason, const QString &toolText);
    /// With keepGoing: a run ended without a report; \a toolText is its failure line, else
    /// its last line, empty when it printed nothing.
    void runFailed(ClientSession::StopReason reason, const QString &toolText);
    /// Without keepGoing: a failed run was counted towards the failure limit.
    void failureCounted();

private:
    void onTick() override;
    /// Counts a failure seen in the run's first line; true when this ended the connection.
    bool failureStop();
    /// A run has ended: tells a failed one and starts the next when the pace allows.
    void runEnded();
    /// Starts the next run; false when the tool could not be made ready.
    bool startNextRun();

    ToolCommand m_command;
    Pace m_pace;
    QTimer m_nextRun;
    QElapsedTimer m_sinceRunStart;
    bool m_runReported = false;
    int m_failedInRow = 0;
    qsizetype m_linesSeen = 0;
    bool m_running = false;
    int m_failureCount = 0;
};
