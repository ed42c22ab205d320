#pragma once

#include "resultwindow.h"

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

private:
    bool m_toolStarted = false;
    QString m_listeningPort;
};
