/*
 * Builds the controls that the client and server result windows share, on a skinned window whose
 * navy is see-through: the chart frame and picture, the result list with its copy menu, the close
 * and size panels, and the hidden transparency slider. attachSession() routes a session's reports
 * to applyReport(), which draws the chart and updates the rows, and its tool errors to the general
 * report. toolAccess() gives sessions a tool check through the chooser, compactControls() hands
 * CompactLayout the widgets it moves, and a mouse-move filter returns image buttons to their
 * normal picture.
 */
#include "resultwindow.h"

#include "colorkey.h"
#include "elidingheader.h"
#include "imagebutton.h"
#include "iperfdeployment.h"
#include "resourceids.h"
#include "resultchart.h"
#include "resultlistmodel.h"
#include "texttable.h"
#include "torvaneresources.h"
#include "torvaneunit.h"
#include "waitcursor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QTableView>

using namespace Torvane_Unit;
using TextTable::text;

namespace {

// Panels painted in this black stay solid, since only the exact navy is cut out.
const QColor kBlack(0, 0, 0);

Text::Id captionId(ResultColumn column)
{
    switch (column) {
    case ResultColumn::Time:
        return Text::TimeColumn;
    case ResultColumn::Speed:
        return Text::SpeedColumn;
    case ResultColumn::Transfer:
        return Text::TransferColumn;
    case ResultColumn::Buffer:
        return Text::BufferColumn;
    case ResultColumn::Connection:
        return Text::ConnectionColumn;
    }
    // A value outside the listed columns gets a value-initialised id.
    return {};
}

} // namespace

ResultWindow::ResultWindow(const ResultWindowKind &kind, int skinId,
                           const ResultWindowLayout &layout, ChooserServices &chooser,
                           QWidget *parent)
    : SkinnedWindow(skinId, QSize(510, 516), ColorKey, parent), m_chooser(chooser),
      Chart(ResultChart::Width, ResultChart::Height), Series(ResultChart::SeriesCapacity),
      m_columns(kind.columns)
{
    QFont font(QStringLiteral("Tahoma"));
    // A fixed pixel size, so the row height taken from fontMetrics() in buildList() does not
    // depend on the screen's resolution.
    font.setPixelSize(11);
    setFont(font);

    Graph_Bevel = new QFrame(this);
    Graph_Bevel->setObjectName(QStringLiteral("Graph_Bevel"));
    // The frame is one pixel larger than the chart on each side; the picture sits inside it at x
    // 54, y graphTop + 1.
    Graph_Bevel->setGeometry(53, layout.graphTop, ResultChart::Width + 2, ResultChart::Height + 2);
    Graph_Bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    makeSurface(Graph_Bevel);
    Graph_Image = new QLabel(this);
    Graph_Image->setObjectName(QStringLiteral("Graph_Image"));
    Graph_Image->setGeometry(54, layout.graphTop + 1, ResultChart::Width, ResultChart::Height);
    makeSurface(Graph_Image);

    // Built before the close panel, whose mouse-move restore also watches the list's viewport.
    buildList(layout);

    Close_Panel = addPanel(QStringLiteral("Close_Panel"), layout.closePanel, kBlack);
    Close_Image = addImageButton(new ImageButton(QStringLiteral("Close_Image"), Close_Panel,
                                                 QRect(35, 10, 30, 30), ResourceId::CloseNormal,
                                                 ImageButton::HoverRule::KeepWhileLeftDown));
    // Captions start from the German entries; switchLanguageCommon() sets the English ones.
    Close_Image->setToolTip(TextTable::entry(German + Text::CloseTip));
    connect(Close_Image, &ImageButton::activated, this, &QWidget::close);
    // Moving the mouse over the close panel or the list returns the close button to its normal
    // picture.
    restoreOnMouseMove(Close_Panel, {Close_Image});
    restoreOnMouseMove(ListView->viewport(), {Close_Image});

    Size_Panel =
        addPanel(QStringLiteral("Size_Panel"), QRect(13, layout.sizePanelTop, 40, 96), kBlack);
    Size_Image = new QLabel(Size_Panel);
    Size_Image->setObjectName(QStringLiteral("Size_Image"));
    Size_Image->setGeometry(0, 0, 40, 96);
    Size_Image->setPixmap(TorvaneResources::bitmap(ResourceId::SizeToCompactNormal));
    Size_Image->setCursor(Qt::PointingHandCursor);
    Size_Image->setToolTip(TextTable::entry(German + Text::CompactSizeTip));

    // The slider sits five pixels above the chart's frame.
    Transparency_TrackBar = new QSlider(Qt::Vertical, this);
    Transparency_TrackBar->setObjectName(QStringLiteral("Transparency_TrackBar"));
    Transparency_TrackBar->setGeometry(454, layout.graphTop - 5, 16, 212);
    // The lowest value keeps the window at about a fifth of full opacity; starting at 255 it is
    // opaque, matching the hint of 0%.
    Transparency_TrackBar->setRange(50, 255);
    Transparency_TrackBar->setValue(255);
    Transparency_TrackBar->setFocusPolicy(Qt::NoFocus);
    Transparency_TrackBar->setToolTip(TextTable::entry(German + Text::TransparencyTip) +
                                      QStringLiteral("0%"));
    // Hidden until the compact layout shows it.
    Transparency_TrackBar->hide();

    ResultChart::configure(Chart, Series);
}

ResultWindow::~ResultWindow() = default;

ToolAccess ResultWindow::toolAccess(RunnerFactory runners)
{
    // Checked right before every start: the file may have been swapped since the last run.
    return {TempDir, std::move(runners), [this] {
                const DeployResult deployed = m_chooser.Deploy_IPerf();
                return PreparedTool{deployed.error(), deployed.executable()};
            }};
}

void ResultWindow::attachSession(ToolSession &session)
{
    // Kept as a plain pointer that FormCloseQuery() uses, so a session must be attached before the
    // window can be closed.
    m_session = &session;
    connect(&session, &ToolSession::reported, this, &ResultWindow::applyReport);
    // Without a usable tool nothing can be measured; the error reaches the general report.
    connect(&session, &ToolSession::toolNotReady, this, &showGeneralError);
}

void ResultWindow::buildList(const ResultWindowLayout &layout)
{
    m_rows = new ResultListModel(m_columns.size(), this);
    ListView = new QTableView(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setGeometry(53, layout.listTop, 402, 99);
    ListView->setHorizontalHeader(new ElidingHeader(ListView));
    ListView->setModel(m_rows);
    ListView->setShowGrid(true);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setWordWrap(false);
    ListView->setFocusPolicy(Qt::ClickFocus);
    ListView->verticalHeader()->hide();
    ListView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows three pixels taller than a line of the window's font.
    ListView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 3);
    ListView->horizontalHeader()->setSectionsClickable(false);
    ListView->horizontalHeader()->setHighlightSections(false);
    ListView->horizontalHeader()->setMinimumSectionSize(10);
    ListView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Right of the last column the header keeps its own colour, not the see-through navy.
    QPalette headerColors = ListView->horizontalHeader()->palette();
    // The header's empty area is painted in its button colour.
    headerColors.setColor(QPalette::Window, headerColors.color(QPalette::Button));
    ListView->horizontalHeader()->setPalette(headerColors);
    for (int column = 0; column < m_columns.size(); ++column) {
        m_rows->setHeaderData(column, Qt::Horizontal,
                              TextTable::entry(German + captionId(m_columns[column])));
        // Columns beyond the layout's width list are 100 pixels wide.
        ListView->setColumnWidth(column, layout.columnWidths.value(column, 100));
    }
    // The selection stays visible without the focus.
    QPalette colors = ListView->palette();
    colors.setColor(QPalette::Base, Qt::white);
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colors.setColor(QPalette::Inactive, role, colors.color(QPalette::Active, role));
    ListView->setPalette(colors);
    // Lets the viewport send mouse moves without a pressed button.
    ListView->viewport()->setMouseTracking(true);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    SelectAll = PopupMenu->addAction(TextTable::entry(German + Text::SelectAllAction));
    SelectAll->setObjectName(QStringLiteral("SelectAll"));
    SelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    Copy2Clipboard = PopupMenu->addAction(TextTable::entry(German + Text::CopyAction));
    Copy2Clipboard->setObjectName(QStringLiteral("Copy2Clipboard"));
    Copy2Clipboard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    for (QAction *action : {SelectAll, Copy2Clipboard}) {
        // The shortcuts act only while the list has the focus, and adding the actions to the list
        // is what lets them fire there.
        action->setShortcutContext(Qt::WidgetShortcut);
        ListView->addAction(action);
    }
    connect(SelectAll, &QAction::triggered, ListView, &QTableView::selectAll);
    connect(Copy2Clipboard, &QAction::triggered, this, &ResultWindow::Copy2ClipboardClick);
    ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(ListView->viewport()->mapToGlobal(at)); });
}

CompactLayout::Controls ResultWindow::compactControls(const QList<QWidget *> &standardOnly) const
{
    return {Size_Panel,
            Size_Image,
            Graph_Bevel,
            Graph_Image,
            Transparency_TrackBar,
            skinImages() + standardOnly};
}

int ResultWindow::rowCount() const
{
    return m_rows->rowCount();
}

void ResultWindow::switchLanguageCommon()
{
    // Texts are replaced only for English; the instruction picture is shown in either case and
    // replaces any chart picture.
    if (LanguageOffset == English) {
        Size_Image->setToolTip(text(Text::CompactSizeTip));
        Transparency_TrackBar->setToolTip(text(Text::TransparencyTip) + QStringLiteral("0%"));
        for (int column = 0; column < m_columns.size(); ++column)
            m_rows->setHeaderData(column, Qt::Horizontal, text(captionId(m_columns[column])));
        Close_Image->setToolTip(text(Text::CloseTip));
        Copy2Clipboard->setText(text(Text::CopyAction));
        SelectAll->setText(text(Text::SelectAllAction));
    }
    showInstructionPicture();
}

void ResultWindow::showInstructionPicture()
{
    Graph_Image->setPixmap(TorvaneResources::bitmap(LanguageOffset == German
                                                        ? ResourceId::InstructionsGerman
                                                        : ResourceId::InstructionsEnglish));
}

void ResultWindow::showChartPicture()
{
    Graph_Image->setPixmap(QPixmap::fromImage(Chart.Picture()));
}

void ResultWindow::clearRows()
{
    m_rows->clear();
}

void ResultWindow::applyReport(const ReportOutcome &outcome)
{
    Chart.AddValues({outcome.sample});
    Chart.Draw(true);
    showChartPicture();
    // Set after the redraw: the chart shows the previous line's colour and texts.
    Chart.setShowTopRightText(true);
    Chart.setFontColor(outcome.gradeColor);
    Chart.setTopRightText(outcome.speedText);
    Series.setColor(outcome.gradeColor);

    // After the model takes the report, row 0 alone is selected and scrolled into view; an empty
    // list is left as it is.
    m_rows->applyReport(outcome);
    if (m_rows->rowCount() > 0) {
        const QModelIndex top = m_rows->index(0, 0);
        ListView->selectionModel()->select(top, QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
        ListView->scrollTo(top);
    }
    ListView->setToolTip(outcome.hint);
    Chart.setShowTopLeftText(true);
    // Like the other chart texts, it appears from the next redraw on.
    Chart.setTopLeftText(outcome.averageText);
}

void ResultWindow::Copy2ClipboardClick()
{
    QModelIndexList selected = ListView->selectionModel()->selectedRows();
    // Sorted by row, as selectedRows() follows the order of selecting: picking row 3 and then row
    // 1 still copies row 1 first.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QString copied;
    // Cells are joined by tabs and rows end in CR LF; with nothing selected the clipboard is left
    // untouched.
    for (const QModelIndex &index : selected)
        copied += m_rows->rowTexts(index.row()).join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    if (!copied.isEmpty())
        QApplication::clipboard()->setText(copied);
}

bool ResultWindow::FormCloseQuery()
{
    // The wait cursor shows while the session closes; closing is never refused.
    WaitCursor wait;
    m_session->close();
    return true;
}

void ResultWindow::restoreOnMouseMove(QWidget *watched, const QList<ImageButton *> &buttons)
{
    watched->setMouseTracking(true);
    // The filter is installed once per watched widget, however many buttons are added for it.
    if (m_restoreOnMove.find(watched) == m_restoreOnMove.end())
        watched->installEventFilter(this);
    for (ImageButton *button : buttons)
        m_restoreOnMove.emplace(watched, button);
}

bool ResultWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto [first, last] = m_restoreOnMove.equal_range(watched);
        // Every button registered for the watched widget returns to normal on any mouse move
        // there; the event still goes on to the base filter.
        for (auto it = first; it != last; ++it)
            it->second->showNormal();
    }
    return SkinnedWindow::eventFilter(watched, event);
}
