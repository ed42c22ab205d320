#pragma once

#include "toolsession.h"

/*!
 * \brief The client's run cycle: one-second runs one after another from start() until stop(),
 * close() or the third failure.
 *
 * Each tick takes the runner's is-running state first, then looks at the newest new line: a
 * report line gives an outcome, the report of a connection that carried nothing is a failed
 * run, any other line goes to the failure test on the run's first line. A run found ended lets go
 * of its lines and the next run starts. Runs never overlap.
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

    explicit ClientSession(ToolAccess tool, QObject *parent = nullptr);

    /// Starts measuring against \a serverName; a run begun before a stop() finishes first.
    /// False when the tool could not be made ready (after toolNotReady()), or when the name
    /// can name no host (after failed(), with no tool text); nothing runs then.
    bool start(const QString &serverName, const QString &portText, qint64 bufferBytes);
    /// Starts no further run; one in progress finishes by itself and is not read.
    void stop();
    /// Failure count, statistics and rows as at creation (a new server name).
    void reset();

    bool running() const { return m_running; }
    int failureCount() const { return m_failureCount; }

signals:
    /// The connection has stopped by itself; \a toolText is the failing run's first line.
    void failed(ClientSession::StopReason reason, const QString &toolText);

private:
    void onTick() override;
    /// Counts a failed run; true when this ended the connection for \a reason.
    bool countFailure(StopReason reason);
    /// Starts the next run; false when the tool could not be made ready.
    bool startNextRun();

    ToolCommand m_command;
    qsizetype m_linesSeen = 0;
    bool m_running = false;
    int m_failureCount = 0;
};
