#pragma once

#include "clientsession.h"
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
                         RunnerFactory runners, QWidget *parent = nullptr);

    void ToggleClient();
    void ResetData();
    void Switch_Language();

    bool Running() const { return m_session.running(); }
    bool SoundOn() const { return m_soundOn; }
    int FailureCount() const { return m_session.failureCount(); }
    QString ServerName() const { return m_serverName; }
    QString BufferText() const { return m_bufferText; }

private:
    void startConnection();
    void stopConnection();
    void playSound();
    /// The connection has stopped by itself: the message, then the idle look.
    void showFailureStop(ClientSession::StopReason reason, const QString &toolText);
    void toggleSound();
    void showRunningState();

    std::unique_ptr<ResultSound> m_sound;
    ClientSession m_session;
    bool m_soundOn = true;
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
