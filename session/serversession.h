#pragma once

#include "restartrule.h"
#include "toolsession.h"

#include <QElapsedTimer>

/*!
 * \brief The server's run logic: starts the tool as a server at the first tick and turns every
 * report line it prints into an outcome, until the tool fails for good or the session closes.
 *
 * The timer runs from creation. Each tick takes every new line in order and then lets go of
 * them, so the output never grows. A tool that cannot listen at its first start (a taken port)
 * or cannot be started is reported by toolFailed(). A tool that ends later, or stops listening
 * while it runs (the tool is fragile: stray bytes or a flood of connections can kill it or
 * hang it), is started again on the same port, at most once a second, and told by
 * restarted(); one that keeps dying without having served (RestartRule) is reported by
 * toolFailed() and not started again. A tool has served when it was seen listening, printed
 * anything but a listen failure, or crashed on what it was sent.
 */
class ServerSession : public ToolSession
{
    Q_OBJECT

public:
    /// Why the server stopped serving.
    enum class Failure {
        CannotListen, ///< the tool could not listen, or not start, at its first start
        KeepsEnding,  ///< the tool ended too often in a short time
    };
    Q_ENUM(Failure)

    /// \a portText gives the port to listen on; it is read once, at the first tick.
    ServerSession(ToolAccess tool, std::function<QString()> portText, QObject *parent = nullptr);

    bool toolStarted() const { return m_toolStarted; }
    /// The port the tool was started on; empty before the first tick.
    QString listeningPort() const { return m_listeningPort; }

signals:
    /// The tool runs and is about to listen on \a port; at the first start only.
    void started(const QString &port);
    /// The tool had ended, printing \a toolText last (empty when nothing), and was started
    /// again on the same port.
    void restarted(const QString &toolText);
    /// The server stopped serving; \a toolText holds what the tool printed about it, empty
    /// when it printed nothing. Emitted once; the session then ticks no more.
    void toolFailed(ServerSession::Failure failure, const QString &toolText);

private:
    void onTick() override;
    void startTool();
    /// Starts the tool again after it ended, printing \a toolText last.
    void restartTool();
    void toolEnded(const QString &toolText);
    /// Notes whether the tool listens; true when it listened before and no longer does.
    bool stoppedListening();
    void giveUp(Failure failure, const QString &toolText);

    std::function<QString()> m_portText;
    QString m_listeningPort;
    RestartRule m_restartRule;
    QElapsedTimer m_clock;
    QTimer m_restart;
    QString m_lastEndText;
    bool m_toolStarted = false;
    bool m_restartedOnce = false;
    bool m_served = false;
    bool m_seenListening = false;
    bool m_listenFailed = false;
    bool m_failed = false;
};
