#pragma once

#include "serverlookup.h"
#include "toolsession.h"

#include <QElapsedTimer>

#include <chrono>
#include <optional>

/*!
 * \brief The client's run cycle: one-second runs one after another from start() until stop(),
 * close() or the third failure.
 *
 * Each tick takes the runner's is-running state first, then looks at the newest new line: a
 * report line gives an outcome, the report of a connection that carried nothing is a failed
 * run, any other line goes to the failure test on the run's first line. A run is judged once,
 * when it has ended; then it lets go of its lines and the next run starts, at once or when the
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
        ConnectionFailed,       ///< the tool reported a failed run, the third time, or the server
                                ///< name can name no host
        ServerClosedConnection, ///< the third failed run was a connection that carried nothing
        ToolCannotStart,        ///< the runner could not start the tool, the third time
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

    /// Starts measuring against  serverName; a run begun before a stop() finishes first,
    /// unread, as does whatever was printed before: each row is measured after the start.
    /// False when the tool could not be made ready (after toolNotReady()), or when the name
    /// can name no host (after failed(), with no tool text); nothing runs then. While the
    /// name is being looked up, true: the first run starts when it is found.
    bool start(const QString &serverName, const QString &portText, qint64 bufferBytes);
    /// Looks the server name up at each start(), before the first run; the name goes to the
    /// tool as the lookup finds it.
    void setServerLookup(std::unique_ptr<ServerLookup> lookup);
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
    /// What went wrong in the run that has just ended, if anything; a report becomes a row.
    std::optional<StopReason> judgeRun();
    /// Counts a failed run; true when this ended the connection for \a reason.
    bool countFailure(StopReason reason);
    /// The connection's first run against \a target, as found for the server name.
    bool beginRuns(const QString &target);
    /// A run has ended: tells a failed one and starts the next when the pace allows.
    void runEnded(std::optional<StopReason> failure);
    /// Starts the next run; false when the tool could not be made ready.
    bool startNextRun();

    std::unique_ptr<ServerLookup> m_lookup;
    bool m_lookingUp = false;
    QString m_portText;
    qint64 m_bufferBytes = 0;
    ToolCommand m_command;
    Pace m_pace;
    QTimer m_nextRun;
    QElapsedTimer m_sinceRunStart;
    bool m_runReported = false;
    int m_failedInRow = 0;
    qsizetype m_linesSeen = 0;
    bool m_running = false;
    /// The run in progress began before the last stop: its lines make no row.
    bool m_skippingStaleRun = false;
    int m_failureCount = 0;
};
