#pragma once

#include "chooserservices.h"
#include "compactlayout.h"
#include "rag.h"
#include "raggraph.h"
#include "skinnedwindow.h"
#include "toolsession.h"

#include <QStringList>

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
    int graphTop = 0;        ///< top of `Graph_Bevel`; the chart, slider and size button follow it
    int listTop = 0;         ///< top of `ListView`
    int sizePanelTop = 0;    ///< top of `Size_Panel`
    QRect closePanel;        ///< `Close_Panel`
    QList<int> columnWidths; ///< in the order of the window kind's columns
};

/*!
 * \brief What the server and the client window share: the chart, the result list, the close
 * button, and a session that runs the tool and reports what its lines change.
 */
class ResultWindow : public SkinnedWindow
{
    Q_OBJECT
public:
    ~ResultWindow() override;

    int rowCount() const;
    const ReportStep &reportStep() const { return m_session->reportStep(); }
    TRAG &chart() { return Chart; }
    TRAGGraph &series() { return Series; }
    /// The run logic behind the window.
    ToolSession &session() { return *m_session; }

protected:
    ResultWindow(const ResultWindowKind &kind, int skinId, const ResultWindowLayout &layout,
                 ChooserServices &chooser, QWidget *parent);

    /// How a session of this window reaches the tool: through \a runners, made ready by the
    /// chooser's deployment before every start.
    ToolAccess toolAccess(RunnerFactory runners);
    /// Takes \a session's outcomes into the list and the chart; the caller owns it and
    /// outlives every use of it by this window.
    void attachSession(ToolSession &session);

    /// Texts both windows set in English, and the instruction picture in both languages.
    void switchLanguageCommon();
    void showInstructionPicture();
    void showChartPicture();
    void clearRows();

    bool FormCloseQuery() override;

    /// The controls the compact layout works on; \a standardOnly: this window's controls, besides
    /// the skin, that only the standard layout shows.
    CompactLayout::Controls compactControls(const QList<QWidget *> &standardOnly) const;

    /// A mouse move over \a watched puts \a buttons back to their normal pictures.
    void restoreOnMouseMove(QWidget *watched, const QList<ImageButton *> &buttons);
    bool eventFilter(QObject *watched, QEvent *event) override;

    ChooserServices &m_chooser;
    TRAG Chart;
    TRAGGraph Series;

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
    void buildList(const ResultWindowLayout &layout);
    void applyReport(const ReportOutcome &outcome);
    void Copy2ClipboardClick();

    QList<ResultColumn> m_columns;
    ToolSession *m_session = nullptr;
    std::multimap<QObject *, ImageButton *> m_restoreOnMove;
};
