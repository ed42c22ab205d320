/*
 * Builds the server window over the shared result window and hands its ServerSession to it; the
 * session starts the tool at its first tick and reads the chooser's port text then. The
 * announcement is built from the session and withdrawn when the window is asked to close. Tool
 * failures show the instruction picture and an error message, while a restart only changes the
 * list's tooltip.
 */
#include "torvaneserverform.h"

#include "compactlayout.h"
#include "failuretexts.h"
#include "resourceids.h"
#include "texttable.h"
#include "torvaneunit.h"

#include <QFrame>
#include <QLabel>
#include <QTableView>

using TextTable::text;

// The layout is given inline: graph, list and size panel tops, the close panel, and four column
// widths in the server kind's column order.
TTorvane_Server_Form::TTorvane_Server_Form(ChooserServices &chooser, RunnerFactory runners,
                                           QWidget *parent)
    : ResultWindow(ResultWindowKind::server(), ResourceId::ServerSkin,
                   {139, 342, 192, QRect(205, 448, 100, 50), {100, 100, 80, 100}}, chooser, parent),
      m_session(toolAccess(std::move(runners)), [&chooser] { return chooser.portText(); }),
      m_announcement(m_session, Torvane_Unit::LocalComputerName)
{
    setObjectName(QStringLiteral("Torvane_Server_Form"));
    Size_Image->setToolTip(QStringLiteral("Kompakt Modus..."));
    new CompactLayout(this, {Close_Panel, ListView}, CompactLayout::SizePanel::Switches);
    Series.setColor(RGB(0, 255, 0));
    Chart.Draw(true);
    Switch_Language();
    attachSession(m_session);
    connect(&m_session, &ServerSession::toolFailed, this, &TTorvane_Server_Form::showToolFailure);
    // A restart that worked needs no box: the list says so until the next result's hint.
    connect(&m_session, &ServerSession::restarted, this, [this](const QString &toolText) {
        ListView->setToolTip(
            FailureTexts::serverToolRestarted(m_session.listeningPort(), toolText));
    });
}

void TTorvane_Server_Form::Switch_Language()
{
    switchLanguageCommon();
}

void TTorvane_Server_Form::showToolFailure(ServerSession::Failure failure, const QString &toolText)
{
    showInstructionPicture();
    m_chooser.Show_Message(
        text(Text::ErrorCaption),
        failure == ServerSession::Failure::CannotListen
            ? FailureTexts::serverCannotListen(m_session.listeningPort(), toolText)
            : FailureTexts::serverToolKeepsEnding(RestartRule::DeathLimit,
                                                  RestartRule::DeathWindow / 1000, toolText),
        MessageIcon::Error);
}

// Withdrawn before the base decides, so the announcement ends even when the base keeps the window
// open.
bool TTorvane_Server_Form::FormCloseQuery()
{
    m_announcement.withdraw();
    return ResultWindow::FormCloseQuery();
}
