#include "torvaneserverform.h"

#include "compactlayout.h"
#include "imagebutton.h"
#include "processrunner.h"
#include "resourceids.h"
#include "serviceannouncer.h"
#include "torvaneunit.h"

#include <QFrame>
#include <QLabel>
#include <QTableView>

TTorvane_Server_Form::TTorvane_Server_Form(ChooserServices &chooser, QWidget *parent)
    : ResultWindow(ResultWindowKind::server(), ResourceId::ServerSkin,
                   {139, 342, 192, QRect(205, 448, 100, 50), {100, 100, 80, 100}}, chooser, parent)
{
    setObjectName(QStringLiteral("Torvane_Server_Form"));
    Size_Image->setToolTip(QStringLiteral("Kompakt Modus..."));
    new CompactLayout(this, {Close_Panel, ListView}, CompactLayout::SizePanel::Switches);
    Series.setColor(RGB(0, 255, 0));
    Chart.Draw(true);
    Switch_Language();
    connect(&Timer, &QTimer::timeout, this, &TTorvane_Server_Form::TimerTick);
    Timer.start();
}

TTorvane_Server_Form::~TTorvane_Server_Form() = default;

void TTorvane_Server_Form::Switch_Language()
{
    switchLanguageCommon();
}

void TTorvane_Server_Form::TimerTick()
{
    if (!m_toolStarted) {
        m_listeningPort = m_chooser.portText();
        Runner = std::make_unique<ProcessRunner>();
        Runner->setOutput(&ToolOutput);
        Runner->setCommand(serverCommand(Torvane_Unit::TempDir, m_listeningPort));
        m_toolStarted = true;
        Runner->start();
        announce();
        LinesSeen = 0;
        return;
    }
    const int lines = ToolOutput.size();
    if (lines <= LinesSeen)
        return;
    LinesSeen = lines;
    // Only the newest line counts; lines that came with it in the same tick are skipped.
    processReport(ParseString(ToolOutput.last(), QLatin1Char(',')), ReportSide::Server,
                  m_listeningPort);
}

void TTorvane_Server_Form::announce()
{
    m_announcement = std::make_unique<ServiceAnnouncer>(
        torvaneServiceName(Torvane_Unit::LocalComputerName), m_listeningPort.toUShort());
}

bool TTorvane_Server_Form::FormCloseQuery()
{
    m_announcement.reset();
    return ResultWindow::FormCloseQuery();
}
