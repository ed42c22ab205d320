#pragma once

#include "serverlookup.h"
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

    /// Starts measuring against  serverName; a run begun before a stop() finishes first,
    /// unread, as does whatever was printed before: each row is measured after the start.
    /// False when the tool could not be made ready (after toolNotReady()), or when the name
    /// can name no host (after failed(), with no tool text); nothing runs then. While the
    /// name is being looked up, true: the first run starts when it is found.
    bool start(const QString &serverName, const QString &portText, qint64 bufferBytes);
    /// Looks the server name up at each start(), before the first run; the name goes to the
    /// tool as the lookup finds it.
    void setServerLookup(std::unique_ptr<ServerLookup> lookup);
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
    /// Counts a failed run; true when this ended the connection for  reason.
    bool countFailure(StopReason reason);
    /// The connection's first run against  target, as found for the server name.
    bool beginRuns(const QString &target);
    /// Starts the next run; false when the tool could not be made ready.
    bool startNextRun();

    std::unique_ptr<ServerLookup> m_lookup;
    bool m_lookingUp = false;
    QString m_portText;
    qint64 m_bufferBytes = 0;
    ToolCommand m_command;
    qsizetype m_linesSeen = 0;
    bool m_running = false;
    /// The run in progress began before the last stop: its lines make no row.
    bool m_skippingStaleRun = false;
    int m_failureCount = 0;
};
