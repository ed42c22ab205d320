/*
 * Builds the client window on top of the shared result window and drives its ClientSession from
 * the Start button. The constructor adds the name edit and the browse, speaker and start buttons,
 * hands the session to the base through attachSession, and wires the session's signals: reported
 * plays the sound, toolNotReady refreshes the start button, and failed shows a message before
 * going idle. startConnection reads the buffer size and server name before each start, and resets
 * the chart and rows only when the name changes beyond letter case. showRunningState takes the
 * start button's picture and tip from running(), so each path that starts or stops calls it last.
 */
#include "torvaneclientform.h"

#include "compactlayout.h"
#include "failuretexts.h"
#include "imagebutton.h"
#include "mdnsnamelookup.h"
#include "resourceids.h"
#include "servername.h"
#include "servernameedit.h"
#include "texttable.h"
#include "torvaneunit.h"

#include <QLabel>
#include <QTableView>

using namespace Torvane_Unit;
using TextTable::text;

namespace {
const QColor kBlack(0, 0, 0);

// Handed to the base constructor, so the shared controls are placed before this constructor's body
// adds the client's own.
ResultWindowLayout clientLayout()
{
    ResultWindowLayout layout;
    layout.graphTop = 123;
    layout.listTop = 326;
    layout.sizePanelTop = 176;
    layout.closePanel = QRect(275, 450, 100, 50);
    layout.columnWidths = {70, 90, 60, 60, 100}; // time, speed, transfer, buffer, connection
    return layout;
}
} // namespace

// The session is built in the member initialisers from the base's toolAccess, which the base can
// serve because it is fully built by then; it is only attached to the window at the end of the
// body.
TTorvane_Client_Form::TTorvane_Client_Form(ChooserServices &chooser,
                                           std::unique_ptr<ResultSound> sound,
                                           RunnerFactory runners, QWidget *parent)
    : ResultWindow(ResultWindowKind::client(), ResourceId::ClientSkin, clientLayout(), chooser,
                   parent),
      m_sound(std::move(sound)), m_session(toolAccess(std::move(runners)))
{
    setObjectName(QStringLiteral("Torvane_Client_Form"));
    // The three button tooltips start in German; Switch_Language replaces them only when the
    // language is English.
    const auto german = [](int id) { return TextTable::entry(German + id); };

    Server_Label = new QLabel(QStringLiteral("Servername:"), this);
    Server_Label->setObjectName(QStringLiteral("Server_Label"));
    // Wide enough for the substituted font; the edit starts at 127.
    Server_Label->setGeometry(53, 430, 72, 13);
    Server_Label->setStyleSheet(QStringLiteral("color: rgb(192, 192, 192); background: black;"));
    makeSurface(Server_Label);

    Server_Edit = new ServerNameEdit(this);
    Server_Edit->setObjectName(QStringLiteral("Server_Edit"));
    Server_Edit->setGeometry(127, 426, 265, 21);

    Browse_Panel = addPanel(QStringLiteral("Browse_Panel"), QRect(375, 408, 105, 60), kBlack);
    Browse_Image = addImageButton(new ImageButton(QStringLiteral("Browse_Image"), Browse_Panel,
                                                  QRect(27, 18, 21, 21), ResourceId::BrowseNormal,
                                                  ImageButton::HoverRule::KeepWhileLeftDown));
    Browse_Image->setToolTip(german(Text::SelectServer));
    Speaker_Image = addImageButton(
        new ImageButton(QStringLiteral("Speaker_Image"), Browse_Panel, QRect(59, 18, 21, 21),
                        ResourceId::SpeakerOnNormal, ImageButton::HoverRule::KeepWhileLeftDown));
    Speaker_Image->setToolTip(german(Text::SoundOnTip));

    Start_Panel = addPanel(QStringLiteral("Start_Panel"), QRect(135, 450, 100, 50), kBlack);
    Start_Image = addImageButton(new ImageButton(QStringLiteral("Start_Image"), Start_Panel,
                                                 QRect(35, 10, 30, 30), ResourceId::PlayNormal,
                                                 ImageButton::HoverRule::KeepWhileLeftDown));
    Start_Image->setToolTip(german(Text::StartTip));

    // The list and the name edit stay whole where the button panel reaches over them.
    ListView->raise();
    Server_Edit->raise();
    // Every control of this window besides the skin is listed as standard-only, so the compact
    // layout shows none of them; the size panel stays Inert here, while the server window's
    // switches.
    new CompactLayout(this,
                      compactControls({Server_Label, Start_Panel, Close_Panel, Browse_Panel,
                                       Server_Edit, ListView}),
                      CompactLayout::SizePanel::Inert);

    // A mouse move over a neighbouring area puts these buttons back to their normal pictures; the
    // list is watched through its viewport, the widget that gets the list's mouse events.
    restoreOnMouseMove(Start_Panel, {Start_Image});
    for (QWidget *neighbour : {static_cast<QWidget *>(Browse_Panel),
                               static_cast<QWidget *>(Server_Edit), ListView->viewport()})
        restoreOnMouseMove(neighbour, {Browse_Image, Speaker_Image});
    // The browse and speaker buttons share one panel: hovering either one puts the other back to
    // its normal picture.
    connect(Browse_Image, &ImageButton::hovered, Speaker_Image, &ImageButton::showNormal);
    connect(Speaker_Image, &ImageButton::hovered, Browse_Image, &ImageButton::showNormal);
    connect(Start_Image, &ImageButton::activated, this, &TTorvane_Client_Form::ToggleClient);
    connect(Speaker_Image, &ImageButton::activated, this, &TTorvane_Client_Form::toggleSound);
    connect(Browse_Image, &ImageButton::activated, this,
            [this] { Server_Edit->browse(text(Text::SelectServer)); });

    Chart.Draw(true);
    // The sites that use Torvane name the computer to measure against in this variable; its
    // name is theirs, not ours. A computer named there itself proposes nothing.
    Server_Edit->takeWhole(
        ServerName::proposed(qEnvironmentVariable("DOROVAR_DBID_NODE"), LocalComputerName));
    // The remembered name starts as the proposed one, so a first Start with that name unchanged
    // does not reset any data.
    m_serverName = Server_Edit->text();
    Switch_Language();
    // m_session is a member of this window, which meets attachSession's rule that the session
    // outlive every use of it here.
    attachSession(m_session);
    // The session owns the mDNS lookup from here on and resolves server names through it.
    m_session.setServerLookup(std::make_unique<MdnsNameLookup>());
    // Connected after the window's own handling of the same outcome: the sound comes last.
    connect(&m_session, &ToolSession::reported, this, &TTorvane_Client_Form::playSound);
    // showRunningState reads running() itself, so it takes nothing from the toolNotReady signal.
    connect(&m_session, &ToolSession::toolNotReady, this, &TTorvane_Client_Form::showRunningState);
    connect(&m_session, &ClientSession::failed, this, &TTorvane_Client_Form::showFailureStop);
}

// In German the three button tooltips keep what they already have; the edit's tooltip joins two
// texts with CR LF in every language.
void TTorvane_Client_Form::Switch_Language()
{
    switchLanguageCommon();
    if (LanguageOffset == English) {
        Browse_Image->setToolTip(text(Text::SelectServer));
        Speaker_Image->setToolTip(text(Text::SoundOnTip));
        Start_Image->setToolTip(text(Text::StartTip));
    }
    Server_Edit->setToolTip(text(Text::ServerNameTip) + QStringLiteral("\r\n") +
                            text(Text::DropFileTip));
}

// Start and Stop share one button, and the session's running() decides which of the two happens.
void TTorvane_Client_Form::ToggleClient()
{
    if (m_session.running())
        stopConnection();
    else
        startConnection();
}

void TTorvane_Client_Form::stopConnection()
{
    // Stop first, then refresh, so the button reads the session's new state.
    m_session.stop();
    showRunningState();
}

void TTorvane_Client_Form::startConnection()
{
    // The buffer text is taken and passed to the report step before the name check, so even a
    // start refused for an empty name updates BufferText.
    const BufferSize buffer = readBufferSize(m_chooser.sizeText());
    m_bufferText = buffer.BufferText;
    m_session.reportStep().setBufferText(m_bufferText);
    // An empty name shows a message and starts nothing; the edit gets focus only when visible,
    // since the compact layout can hide it.
    if (Server_Edit->text().isEmpty()) {
        m_chooser.Show_Message(QStringLiteral("INFORMATION"), text(Text::ServerNameMissing),
                               MessageIcon::Information);
        if (Server_Edit->isVisible())
            Server_Edit->setFocus();
        return;
    }
    // A change of letter case alone is no new server.
    if (Server_Edit->text().compare(m_serverName, Qt::CaseInsensitive) != 0) {
        // Example: with "alpha" remembered, typing "ALPHA" keeps rows and chart and the old
        // spelling; typing "beta" resets them and remembers "beta".
        ResetData();
        m_serverName = Server_Edit->text();
    }
    // The chart replaces the instruction picture while measuring; showFailureStop puts the
    // instruction picture back.
    showChartPicture();
    m_session.start(m_serverName, m_chooser.portText(), buffer.bytes);
    showRunningState();
}

void TTorvane_Client_Form::playSound()
{
    if (m_soundOn)
        m_sound->play();
}

// The message defaults to the connection failure text for the server; a tool that cannot start
// shows its own text instead, and a closed connection adds that reason on a second line.
void TTorvane_Client_Form::showFailureStop(ClientSession::StopReason reason,
                                           const QString &toolText)
{
    QString message = FailureTexts::connectionFailed(m_serverName);
    if (reason == ClientSession::StopReason::ToolCannotStart)
        message = toolText;
    else if (reason == ClientSession::StopReason::ServerClosedConnection)
        message += QStringLiteral("\r\n") + text(Text::ServerClosedConnection);
    m_chooser.Show_Message(text(Text::ErrorCaption), message, MessageIcon::Error);
    if (Server_Edit->isVisible())
        Server_Edit->setFocus();
    showRunningState();
    showInstructionPicture();
}

// Clears the session, the chart's series and the rows, and turns both corner texts back on before
// the redraw.
void TTorvane_Client_Form::ResetData()
{
    m_session.reset();
    Chart.setShowTopLeftText(true);
    Chart.setShowTopRightText(true);
    Series.Clear();
    Chart.Draw(true);
    clearRows();
}

// Only the flag, the speaker's picture and its tip change; m_sound is not touched.
void TTorvane_Client_Form::toggleSound()
{
    m_soundOn = !m_soundOn;
    Speaker_Image->setNormalId(m_soundOn ? ResourceId::SpeakerOnNormal
                                         : ResourceId::SpeakerOffNormal);
    Speaker_Image->setToolTip(text(m_soundOn ? Text::SoundOnTip : Text::SoundOffTip));
}

void TTorvane_Client_Form::showRunningState()
{
    const bool running = m_session.running();
    Start_Image->setNormalId(running ? ResourceId::StopNormal : ResourceId::PlayNormal);
    Start_Image->setToolTip(text(running ? Text::StopTip : Text::StartTip));
}
