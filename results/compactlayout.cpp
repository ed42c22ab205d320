/*
 * Switches a result window between its standard and compact layout on clicks of the size picture.
 * The constructor records the controls' standard places and the window's move, and filters mouse
 * presses and releases on Size_Image, and on Size_Panel with SizePanel::Switches. A press shows
 * the pressed picture; a release goes through flipLayout() to ChangeWindow(), which hides or shows
 * the standard-only controls, fits or restores the window size, sets stay-on-top and opacity, and
 * moves the window by m_offset or back.
 */
#include "compactlayout.h"

#include "bankersround.h"
#include "resourceids.h"
#include "skinnedwindow.h"
#include "texttable.h"
#include "torvaneresources.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QSlider>
#include <QToolTip>
#include <QWindow>

using TextTable::text;

namespace {

// The slider's highest value and the opacity divisor: 255 gives opacity 1.0, a value of 50 about
// 0.2.
constexpr int kOpaque = 255;
const QSize kStandardSize(510, 516);
// In the standard layout the slider sits two pixels right of its place at creation.
const QPoint kTrackBarShift(2, 0);

} // namespace

CompactLayout::CompactLayout(SkinnedWindow *window, const Controls &controls, SizePanel sizePanel)
    : QObject(window), m_window(window), m_standardOnly(controls.standardOnly),
      m_sizePanelRule(sizePanel), Size_Panel(controls.Size_Panel), Size_Image(controls.Size_Image),
      Graph_Bevel(controls.Graph_Bevel), Graph_Image(controls.Graph_Image),
      Transparency_TrackBar(controls.Transparency_TrackBar)
{
    m_offset = QPoint(Size_Panel->x(), Graph_Bevel->y());
    m_sizePanelHome = Size_Panel->pos();
    m_graphBevelHome = Graph_Bevel->pos();
    m_graphImageHome = Graph_Image->pos();
    m_trackBarHome = Transparency_TrackBar->pos() + kTrackBarShift;

    // Black like the chart beside it: on the see-through navy the slider's background would be
    // cut out of the window and its moving thumb with it.
    QPalette colors = Transparency_TrackBar->palette();
    colors.setColor(QPalette::Window, Qt::black);
    Transparency_TrackBar->setPalette(colors);
    Transparency_TrackBar->setAutoFillBackground(true);
    // The lowest value at the top; moved by dragging only.
    Transparency_TrackBar->setInvertedAppearance(true);
    Transparency_TrackBar->setSingleStep(0);
    Transparency_TrackBar->setPageStep(0);
    connect(Transparency_TrackBar, &QSlider::valueChanged, this,
            &CompactLayout::Transparency_TrackBarChange);

    Size_Image->installEventFilter(this);
    // With SizePanel::Inert, clicks on the panel around the picture do nothing.
    if (m_sizePanelRule == SizePanel::Switches)
        Size_Panel->installEventFilter(this);
}

int CompactLayout::transparencyPercent(int position)
{
    // Example: position 50 gives 50 / 2.55 = 19.6, rounded to 20, so the hint reads 80%; position
    // 255 gives 100, so 0%.
    return 100 - int(Torvane::Round(static_cast<long double>(position) / 2.55L));
}

bool CompactLayout::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool release = type == QEvent::MouseButtonRelease;
    // Only presses, double-clicks and releases are handled, and those are swallowed; a
    // double-click counts as a press.
    if (!press && !release)
        return false;
    if (watched == Size_Image)
        press ? Size_ImageMouseDown() : Size_ImageMouseUp();
    else
        press ? Size_PanelMouseDown() : Size_PanelMouseUp();
    return true;
}

void CompactLayout::Size_ImageMouseDown()
{
    showSizePicture(m_compactMode ? ResourceId::SizeToStandardPressed
                                  : ResourceId::SizeToCompactPressed);
}

void CompactLayout::Size_ImageMouseUp()
{
    // A release on the picture switches only while the cursor is still over the panel, so dragging
    // off cancels and restores the normal picture.
    if (m_window->CursorWithinControl(Size_Panel)) {
        flipLayout();
        return;
    }
    showSizePicture(m_compactMode ? ResourceId::SizeToStandardNormal
                                  : ResourceId::SizeToCompactNormal);
}

void CompactLayout::Size_PanelMouseDown()
{
    Size_ImageMouseDown();
}

void CompactLayout::Size_PanelMouseUp()
{
    // A release on the panel switches wherever the cursor is.
    flipLayout();
}

void CompactLayout::flipLayout()
{
    m_compactMode = !m_compactMode;
    // The picture names the other layout: in compact mode it offers the standard size.
    showSizePicture(m_compactMode ? ResourceId::SizeToStandardNormal
                                  : ResourceId::SizeToCompactNormal);
    ChangeWindow();
}

void CompactLayout::showSizePicture(int id)
{
    Size_Image->setPixmap(TorvaneResources::bitmap(id));
    Size_Image->repaint();
}

void CompactLayout::ChangeWindow()
{
    if (m_compactMode) {
        // Hidden before shrinking, and the slider shown, because childrenRect() leaves out hidden
        // children and the window is fitted to what stays visible.
        for (QWidget *hidden : std::as_const(m_standardOnly))
            hidden->hide();
        Size_Image->setToolTip(text(Text::StandardSizeTip));
        Transparency_TrackBar->show();
        setStaysOnTop(true);
        // Opacity comes from the slider's kept value, so the last setting returns on each entry.
        m_window->setWindowOpacity(Transparency_TrackBar->value() / double(kOpaque));
        shrinkToVisibleControls();
        m_window->move(m_window->pos() + m_offset);
    } else {
        // The standard size comes back first, then every moved control returns to its recorded
        // place.
        m_window->setFixedSize(kStandardSize);
        Size_Panel->move(m_sizePanelHome);
        Graph_Bevel->move(m_graphBevelHome);
        Graph_Image->move(m_graphImageHome);
        Transparency_TrackBar->move(m_trackBarHome);
        for (QWidget *shown : std::as_const(m_standardOnly))
            shown->show();
        Size_Image->setToolTip(text(Text::CompactSizeTip));
        Transparency_TrackBar->hide();
        m_window->setWindowOpacity(1.0);
        setStaysOnTop(false);
        // Moving by the same offset the other way undoes the move made on entering.
        m_window->move(m_window->pos() - m_offset);
    }
    m_window->updateShapeMask();
}

void CompactLayout::Transparency_TrackBarChange()
{
    const int position = Transparency_TrackBar->value();
    // The standard layout is always opaque; the value counts from the next entry on.
    if (m_compactMode)
        m_window->setWindowOpacity(position / double(kOpaque));
    const QString hint = text(Text::TransparencyTip) +
                         QString::number(transparencyPercent(position)) + QStringLiteral("%");
    Transparency_TrackBar->setToolTip(hint);
    QToolTip::showText(QCursor::pos(), hint, Transparency_TrackBar);
}

void CompactLayout::setStaysOnTop(bool onTop)
{
    // Told to the window in place: setWindowFlag() would make a new native window, which
    // comes back inactive, and Qt shows hover hints in the active window only.
    const Qt::WindowFlags flags = m_window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop);
    m_window->overrideWindowFlags(flags);
    // The native window takes the flags directly only when it exists already; otherwise the
    // overridden widget flags are there for it.
    if (QWindow *native = m_window->windowHandle())
        native->setFlags(flags);
}

void CompactLayout::shrinkToVisibleControls()
{
    const QRect used = m_window->childrenRect();
    // Child windows are left where they are. Example: with the visible controls starting at (13,
    // 40), each moves 13 left and 40 up, and the window takes the size of that rectangle.
    for (QWidget *child : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden() && !child->isWindow())
            child->move(child->pos() - used.topLeft());
    }
    m_window->setFixedSize(used.size());
}
