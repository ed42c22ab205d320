#pragma once

#include "toolsession.h"

/*!
 * \brief The server's run logic: starts the tool as a server at the first tick and turns every
 * report line it prints into an outcome, until the tool fails or the session closes.
 *
 * The timer runs from creation. Each tick takes every new line in order and then lets go of
 * them, so the output never grows. A tool that ends, or prints that it cannot listen, is
 * reported once by toolFailed().
 */
class ServerSession : public ToolSession
{
    Q_OBJECT

public:
    /// \a portText gives the port to listen on; it is read once, at the first tick.
    ServerSession(ToolAccess tool, std::function<QString()> portText, QObject *parent = nullptr);

    bool toolStarted() const { return m_toolStarted; }
    /// The port the tool was started on; empty before the first tick.
    QString listeningPort() const { return m_listeningPort; }

signals:
    /// The tool runs and is about to listen on \a port.
    void started(const QString &port);
    /// The tool has ended or cannot listen; \a toolText holds what it printed about it, empty
    /// when it printed nothing. Emitted once; the session then ticks no more.
    void toolFailed(const QString &toolText);

private:
    void onTick() override;
    void startTool();

    std::function<QString()> m_portText;
    QString m_listeningPort;
    bool m_toolStarted = false;
    bool m_failed = false;
};
