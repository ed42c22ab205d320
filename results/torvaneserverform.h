#pragma once

#include "resultwindow.h"
#include "serverannouncement.h"
#include "serversession.h"

/*!
 * \brief The server-mode window: runs the tool as a server from its first tick until it
 * closes and shows a row and a chart sample for every client measurement.
 */
class TTorvane_Server_Form : public ResultWindow
{
    Q_OBJECT
public:
    TTorvane_Server_Form(ChooserServices &chooser, RunnerFactory runners,
                         QWidget *parent = nullptr);

    void Switch_Language();
    bool ToolStarted() const { return m_session.toolStarted(); }

protected:
    bool FormCloseQuery() override;

private:
    void showToolFailure(ServerSession::Failure failure, const QString &toolText);

    ServerSession m_session;
    /// Tells the network that a Torvane server listens here, until the window closes.
    ServerAnnouncement m_announcement;
};
