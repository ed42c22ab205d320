#pragma once

#include "chooserservices.h"
#include "consolerunner.h"
#include "rag.h"
#include "raggraph.h"
#include "reportstep.h"
#include "skinnedwindow.h"

#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>

class ImageButton;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QSlider;
class QTableView;
class ResultListModel;

/// Where the controls of a result window sit.
struct ResultWindowLayout
{
    int graphTop;     ///< top of `Graph_Bevel`; the chart, slider and size button follow it
    int listTop;      ///< top of `ListView`
    int sizePanelTop; ///< top of `Size_Panel`
    QRect closePanel; ///< `Close_Panel`
    QList<int> columnWidths;
};

/*!
 * \brief What the server and the client window share: the chart, the result list, the close
 * button, the tool's output and the report step that turns its lines into rows.
 */
class ResultWindow : public SkinnedWindow
{
    Q_OBJECT
public:
    ~ResultWindow() override;

    int rowCount() const;
    const ReportStep &reportStep() const { return m_reportStep; }
    TRAG &chart() { return Chart; }
    TRAGGraph &series() { return Series; }

protected:
    ResultWindow(const ResultWindowKind &kind, int skinId, const ResultWindowLayout &layout,
                 ChooserServices &chooser, QWidget *parent);

    /// Texts both windows set in English, and the instruction picture in both languages.
    void switchLanguageCommon();
    void showInstructionPicture();
    void showChartPicture();
    void clearRows();

    /// The report step for one split line; false when the line was dropped.
    bool processReport(const QStringList &ReportFields, ReportSide side,
                       const QString &listeningPort);

    /// Stops the timer, then a run in progress; returns when the tool has ended.
    void stopWork();
    bool FormCloseQuery() override;

    /// A mouse move over \a watched puts \a buttons back to their normal pictures.
    void restoreOnMouseMove(QWidget *watched, const QList<ImageButton *> &buttons);
    bool eventFilter(QObject *watched, QEvent *event) override;

    ChooserServices &m_chooser;
    QTimer Timer;
    QStringList ToolOutput;
    std::unique_ptr<ConsoleRunner> Runner;
    int LinesSeen = 0;
    TRAG Chart;
    TRAGGraph Series;
    ReportStep m_reportStep;

    QFrame *Graph_Bevel = nullptr;
    QLabel *Graph_Image = nullptr;
    QTableView *ListView = nullptr;
    ResultListModel *m_rows = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *SelectAll = nullptr;
    QAction *Copy2Clipboard = nullptr;
    QFrame *Close_Panel = nullptr;
    ImageButton *Close_Image = nullptr;
    QFrame *Size_Panel = nullptr;
    QLabel *Size_Image = nullptr;
    QSlider *Transparency_TrackBar = nullptr;

private:
    void buildChart();
    void buildList(const ResultWindowLayout &layout);
    void applyReport(const ReportOutcome &outcome);
    void Copy2ClipboardClick();

    QList<ResultColumn> m_columns;
    std::multimap<QObject *, ImageButton *> m_restoreOnMove;
};
