#include "torvaneserverform.h"

#include "compactlayout.h"
#include "imagebutton.h"
#include "resourceids.h"
#include "serviceannouncer.h"
#include "texttable.h"
#include "torvaneunit.h"

#include <QFrame>
#include <QLabel>
#include <QTableView>

using TextTable::text;

TTorvane_Server_Form::TTorvane_Server_Form(ChooserServices &chooser, RunnerFactory runners,
                                           QWidget *parent)
    : ResultWindow(ResultWindowKind::server(), ResourceId::ServerSkin,
                   {139, 342, 192, QRect(205, 448, 100, 50), {100, 100, 80, 100}}, chooser, parent),
      m_session(toolAccess(std::move(runners)), [&chooser] { return chooser.portText(); })
{
    setObjectName(QStringLiteral("Torvane_Server_Form"));
    Size_Image->setToolTip(QStringLiteral("Kompakt Modus..."));
    new CompactLayout(this, {Close_Panel, ListView}, CompactLayout::SizePanel::Switches);
    Series.setColor(RGB(0, 255, 0));
    Chart.Draw(true);
    Switch_Language();
    attachSession(m_session);
    connect(&m_session, &ServerSession::toolFailed, this, &TTorvane_Server_Form::showToolFailure);
    connect(&m_session, &ServerSession::started, this, &TTorvane_Server_Form::announce);
}

TTorvane_Server_Form::~TTorvane_Server_Form() = default;

void TTorvane_Server_Form::Switch_Language()
{
    switchLanguageCommon();
}

void TTorvane_Server_Form::showToolFailure(const QString &toolText)
{
    m_announcement.reset();
    showInstructionPicture();
    m_chooser.Show_Message(text(13),
                           text(397).arg(m_session.listeningPort()) + QStringLiteral("\r\n") +
                               (toolText.isEmpty() ? text(398) : toolText),
                           MessageIcon::Error);
}

void TTorvane_Server_Form::announce()
{
    m_announcement = std::make_unique<ServiceAnnouncer>(
        torvaneServiceName(Torvane_Unit::LocalComputerName),
        m_session.listeningPort().toUShort());
}

bool TTorvane_Server_Form::FormCloseQuery()
{
    m_announcement.reset();
    return ResultWindow::FormCloseQuery();
}
