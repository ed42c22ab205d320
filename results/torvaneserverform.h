#pragma once

#include "resultwindow.h"

class ServiceAnnouncer;

/*!
 * \brief The server-mode window: runs the tool as a server from its first tick until it
 * closes and shows a row and a chart sample for every client measurement.
 */
class TTorvane_Server_Form : public ResultWindow
{
    Q_OBJECT
public:
    explicit TTorvane_Server_Form(ChooserServices &chooser, QWidget *parent = nullptr);

    void TimerTick();
    void Switch_Language();
    bool ToolStarted() const { return m_toolStarted; }

    ~TTorvane_Server_Form() override;

protected:
    bool FormCloseQuery() override;

private:
    /// Tells the network that a Torvane server listens here, until the window closes.
    void announce();

    bool m_toolStarted = false;
    QString m_listeningPort;
    std::unique_ptr<ServiceAnnouncer> m_announcement;
};
