#include "torvaneclientform.h"

#include "failuretest.h"
#include "imagebutton.h"
#include "iperfdeployment.h"
#include "processrunner.h"
#include "resourceids.h"
#include "texttable.h"
#include "torvaneunit.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace Torvane_Unit;
using TextTable::text;

namespace {
const QColor kBlack(0, 0, 0);
constexpr int kServerNameLength = 50;
} // namespace

TTorvane_Client_Form::TTorvane_Client_Form(ChooserServices &chooser,
                                           std::unique_ptr<ResultSound> sound, QWidget *parent)
    : ResultWindow(ResultWindowKind::client(), ResourceId::ClientSkin,
                   {123, 326, 176, QRect(275, 450, 100, 50), {70, 90, 60, 60, 100}}, chooser,
                   parent),
      m_sound(std::move(sound))
{
    setObjectName(QStringLiteral("Torvane_Client_Form"));
    const auto german = [](int id) { return TextTable::entry(German + id); };

    Server_Label = new QLabel(QStringLiteral("Servername:"), this);
    Server_Label->setObjectName(QStringLiteral("Server_Label"));
    // Wide enough for the substituted font; the edit starts at 127.
    Server_Label->setGeometry(53, 430, 72, 13);
    Server_Label->setStyleSheet(QStringLiteral("color: rgb(192, 192, 192); background: black;"));
    makeSurface(Server_Label);

    Server_Edit = new QLineEdit(this);
    Server_Edit->setObjectName(QStringLiteral("Server_Edit"));
    Server_Edit->setGeometry(127, 426, 265, 21);
    Server_Edit->setMaxLength(kServerNameLength);

    Browse_Panel = addPanel(QStringLiteral("Browse_Panel"), QRect(375, 408, 105, 60), kBlack);
    Browse_Image = addImageButton(new ImageButton(QStringLiteral("Browse_Image"), Browse_Panel,
                                                  QRect(27, 18, 21, 21), ResourceId::BrowseNormal,
                                                  ImageButton::HoverRule::KeepWhileLeftDown));
    Browse_Image->setToolTip(german(365));
    Speaker_Image = addImageButton(
        new ImageButton(QStringLiteral("Speaker_Image"), Browse_Panel, QRect(59, 18, 21, 21),
                        ResourceId::SpeakerOnNormal, ImageButton::HoverRule::KeepWhileLeftDown));
    Speaker_Image->setToolTip(german(366));

    Start_Panel = addPanel(QStringLiteral("Start_Panel"), QRect(135, 450, 100, 50), kBlack);
    Start_Image = addImageButton(new ImageButton(QStringLiteral("Start_Image"), Start_Panel,
                                                 QRect(35, 10, 30, 30), ResourceId::PlayNormal,
                                                 ImageButton::HoverRule::KeepWhileLeftDown));
    Start_Image->setToolTip(german(367));

    // The list stays whole where the button panel reaches over its lower edge.
    ListView->raise();

    restoreOnMouseMove(Start_Panel, {Start_Image});
    for (QWidget *neighbour : {static_cast<QWidget *>(Browse_Panel),
                               static_cast<QWidget *>(Server_Edit), ListView->viewport()})
        restoreOnMouseMove(neighbour, {Browse_Image, Speaker_Image});
    connect(Browse_Image, &ImageButton::hovered, Speaker_Image, &ImageButton::showNormal);
    connect(Speaker_Image, &ImageButton::hovered, Browse_Image, &ImageButton::showNormal);
    connect(Start_Image, &ImageButton::activated, this, &TTorvane_Client_Form::ToggleClient);
    connect(Speaker_Image, &ImageButton::activated, this, &TTorvane_Client_Form::toggleSound);

    Runner = std::make_unique<ProcessRunner>();
    Runner->setOutput(&ToolOutput);
    Chart.Draw(true);
    m_serverName = Server_Edit->text();
    Switch_Language();
    connect(&Timer, &QTimer::timeout, this, &TTorvane_Client_Form::TimerTick);
}

void TTorvane_Client_Form::Switch_Language()
{
    switchLanguageCommon();
    if (LanguageOffset == English) {
        Browse_Image->setToolTip(text(365));
        Speaker_Image->setToolTip(text(366));
        Start_Image->setToolTip(text(367));
    }
    Server_Edit->setToolTip(text(364) + QStringLiteral("\r\n") + text(378));
}

void TTorvane_Client_Form::ToggleClient()
{
    if (m_running)
        stopConnection();
    else
        startConnection();
}

void TTorvane_Client_Form::stopConnection()
{
    m_running = false;
    Timer.stop();
    showRunningState();
}

void TTorvane_Client_Form::startConnection()
{
    const BufferSize buffer = readBufferSize(m_chooser.sizeText());
    m_bufferText = buffer.BufferText;
    m_reportStep.setBufferText(m_bufferText);
    if (Server_Edit->text().isEmpty()) {
        m_chooser.Show_Message(QStringLiteral("INFORMATION"), text(371), MessageIcon::Information);
        if (Server_Edit->isVisible())
            Server_Edit->setFocus();
        return;
    }
    // A change of letter case alone is no new server.
    if (Server_Edit->text().compare(m_serverName, Qt::CaseInsensitive) != 0) {
        ResetData();
        m_serverName = Server_Edit->text();
    }
    Runner->setCommand(clientCommand(TempDir, m_serverName, m_chooser.portText(), buffer.bytes));
    m_running = true;
    showChartPicture();
    if (!ensureTool())
        return;
    // A run begun before a Stop finishes first; the timer starts the next one after it.
    if (!Runner->isRunning())
        Runner->start();
    Timer.start();
    showRunningState();
}

bool TTorvane_Client_Form::ensureTool()
{
    const DeployResult deployed = m_chooser.Deploy_IPerf();
    if (deployed.ok())
        return true;
    // Without a usable tool every further tick would fail the same way.
    stopConnection();
    showGeneralError(deployed.error());
    return false;
}

void TTorvane_Client_Form::TimerTick()
{
    if (!m_running)
        return;
    // Taken first: a run found ended has all of its lines in the list already.
    const bool runEnded = !Runner->isRunning();
    if (ToolOutput.size() > LinesSeen) {
        LinesSeen = ToolOutput.size();
        const QStringList fields = ParseString(ToolOutput.last(), QLatin1Char(','));
        if (!isReportLine(fields)) {
            if (failureStop())
                return;
        } else if (processReport(fields, ReportSide::Client, QString()) && m_soundOn) {
            m_sound->play();
        }
    }
    if (runEnded) {
        ToolOutput.clear();
        LinesSeen = 0;
        if (!ensureTool())
            return;
        Runner->start();
    }
}

bool TTorvane_Client_Form::failureStop()
{
    if (reportsFailure(ToolOutput.first()))
        ++m_failureCount;
    if (m_failureCount <= 2)
        return false;
    m_failureCount = 0;
    m_running = false;
    Timer.stop();
    m_chooser.Show_Message(text(13), text(369) + m_serverName + text(370), MessageIcon::Error);
    if (Server_Edit->isVisible())
        Server_Edit->setFocus();
    showRunningState();
    showInstructionPicture();
    return true;
}

void TTorvane_Client_Form::ResetData()
{
    LinesSeen = 0;
    m_failureCount = 0;
    Chart.setShowTopLeftText(true);
    Chart.setShowTopRightText(true);
    Series.Clear();
    m_reportStep.reset();
    Chart.Draw(true);
    clearRows();
}

void TTorvane_Client_Form::toggleSound()
{
    m_soundOn = !m_soundOn;
    Speaker_Image->setNormalId(m_soundOn ? ResourceId::SpeakerOnNormal
                                         : ResourceId::SpeakerOffNormal);
    Speaker_Image->setToolTip(text(m_soundOn ? 366 : 373));
}

void TTorvane_Client_Form::showRunningState()
{
    Start_Image->setNormalId(m_running ? ResourceId::StopNormal : ResourceId::PlayNormal);
    Start_Image->setToolTip(text(m_running ? 372 : 367));
}
