#pragma once

#include "resultsound.h"
#include "resultwindow.h"

class ServerNameEdit;

/*!
 * \brief The client-mode window: measures against a named server one second after another,
 * from Start until Stop, the window's close, or the third failure.
 */
class TTorvane_Client_Form : public ResultWindow
{
    Q_OBJECT
public:
    TTorvane_Client_Form(ChooserServices &chooser, std::unique_ptr<ResultSound> sound,
                         QWidget *parent = nullptr);

    void ToggleClient();
    void TimerTick();
    void ResetData();
    void Switch_Language();

    bool Running() const { return m_running; }
    bool SoundOn() const { return m_soundOn; }
    int FailureCount() const { return m_failureCount; }
    QString ServerName() const { return m_serverName; }
    QString BufferText() const { return m_bufferText; }

private:
    void startConnection();
    void stopConnection();
    /// Counts a failure seen in the run's first line; true when this ended the connection.
    bool failureStop();
    /// Writes the tool again when it is missing; false (after the error report) when that failed.
    bool ensureTool();
    void toggleSound();
    void showRunningState();

    std::unique_ptr<ResultSound> m_sound;
    bool m_running = false;
    bool m_soundOn = true;
    int m_failureCount = 0;
    QString m_serverName;
    QString m_bufferText;

    QLabel *Server_Label = nullptr;
    ServerNameEdit *Server_Edit = nullptr;
    QFrame *Browse_Panel = nullptr;
    ImageButton *Browse_Image = nullptr;
    ImageButton *Speaker_Image = nullptr;
    QFrame *Start_Panel = nullptr;
    ImageButton *Start_Image = nullptr;
};
