#pragma once

#include "resultwindow.h"
#include "serversession.h"

class ServiceAnnouncer;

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

    ~TTorvane_Server_Form() override;

protected:
    bool FormCloseQuery() override;

private:
    /// Tells the network that a Torvane server listens here, until the tool fails or the
    /// window closes.
    void announce();
    void showToolFailure(const QString &toolText);

    ServerSession m_session;
    std::unique_ptr<ServiceAnnouncer> m_announcement;
};
