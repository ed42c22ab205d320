/*
 * Shows one of two resource pictures on a label and switches between them as the mouse moves and
 * presses. A release with the pointer inside the parent panel becomes activated(). showBitmap
 * skips an id that is already shown, so repeated moves do not reload the pixmap.
 */
#include "imagebutton.h"

#include "torvaneresources.h"

#include <QCursor>
#include <QMouseEvent>

ImageButton::ImageButton(const QString &name, QWidget *panel, const QRect &geometry, int normalId,
                         HoverRule rule)
    : QLabel(panel), m_normalId(normalId), m_rule(rule)
{
    setObjectName(name);
    setGeometry(geometry);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    // m_shownId starts at -1, so this first call loads the picture for any id other than -1.
    showNormal();
}

void ImageButton::setNormalId(int id)
{
    m_normalId = id;
    showNormal();
}

void ImageButton::showNormal()
{
    showBitmap(m_normalId);
}

void ImageButton::showHighlighted()
{
    showBitmap(m_normalId + 1);
}

void ImageButton::showBitmap(int id)
{
    if (id == m_shownId)
        return;
    m_shownId = id;
    setPixmap(TorvaneResources::bitmap(id));
    // repaint() draws at once instead of waiting for the next paint event.
    repaint();
}

void ImageButton::mouseMoveEvent(QMouseEvent *event)
{
    const bool leftDown = event->buttons() & Qt::LeftButton;
    // With KeepWhileLeftDown, a drag with the left button held keeps the normal picture shown
    // after the press.
    if (!(leftDown && m_rule == HoverRule::KeepWhileLeftDown))
        showHighlighted();
    emit hovered();
}

void ImageButton::mousePressEvent(QMouseEvent *)
{
    showNormal();
    emit pressed();
}

void ImageButton::mouseReleaseEvent(QMouseEvent *)
{
    showNormal();
    // The test uses the parent panel, not the label, so a release anywhere over the panel still
    // activates.
    if (CursorWithinControl(parentWidget()))
        emit activated();
}

bool CursorWithinControl(const QWidget *panel)
{
    const QPoint topLeft = panel->mapToGlobal(QPoint(0, 0));
    const QPoint bottomRight = panel->mapToGlobal(QPoint(panel->width(), panel->height()));
    const QPoint cursor = QCursor::pos();
    // The bounds are half-open: a 100-pixel-wide panel at x 0 covers x 0 to 99.
    return topLeft.x() <= cursor.x() && cursor.x() < bottomRight.x() && topLeft.y() <= cursor.y() &&
           cursor.y() < bottomRight.y();
}
