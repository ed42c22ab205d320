/*
 * A frameless window painted by a skin picture with four corner pieces; each time it is shown,
 * every pixel in ColorKey is cut out of it by the mask. Skin images take no mouse input, so
 * presses and moves on them reach the window. The window drags itself by these, and treats a move
 * over its surface as a hit test that resets the registered image buttons and then calls
 * hitTestExtra. Closing asks FormCloseQuery first, and an accepted close emits closed, which ends
 * showModal's loop.
 */
#include "skinnedwindow.h"

#include "colorkey.h"
#include "imagebutton.h"
#include "resourceids.h"
#include "torvaneresources.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace {
// Side of each square corner piece; the right and bottom pieces start this far in from the
// window's edges.
constexpr int kCornerSize = 23;

/*!
 * The picture at the screen's scale, enlarged pixel by pixel. Left to itself, QLabel smooths
 * it to the scale and blends the key colour into the frame's edge, a rim the mask (on whole
 * logical pixels) cannot cut away.
 */
QPixmap sharpAtScale(const QPixmap &picture, qreal scale)
{
    if (scale == 1 || picture.isNull())
        return picture;
    // At scale 2 a 23 by 23 corner becomes 46 by 46 device pixels, and the ratio set next shows it
    // at 23 logical pixels again.
    QPixmap sharp =
        picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    sharp.setDevicePixelRatio(scale);
    return sharp;
}

} // namespace

SkinnedWindow::SkinnedWindow(int skinId, const QSize &clientSize, const QColor &background,
                             QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Torvane"));
    setFixedSize(clientSize);
    setMouseTracking(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, background);
    setPalette(colors);
    setAutoFillBackground(true);

    // The skin fills the client area and stays centred if its picture has another size; the corner
    // labels are created after it and so lie on top.
    QLabel *shape = addSurfaceImage(QStringLiteral("Shape_Image"), rect(), skinId);
    shape->setAlignment(Qt::AlignCenter);
    // For a 400 by 300 window the right pieces start at x 377 and the bottom ones at y 277.
    const int right = clientSize.width() - kCornerSize;
    const int bottom = clientSize.height() - kCornerSize;
    addSurfaceImage(QStringLiteral("UL_Image"), QRect(0, 0, kCornerSize, kCornerSize),
                    ResourceId::CornerUL);
    addSurfaceImage(QStringLiteral("UR_Image"), QRect(right, 0, kCornerSize, kCornerSize),
                    ResourceId::CornerUR);
    addSurfaceImage(QStringLiteral("LL_Image"), QRect(0, bottom, kCornerSize, kCornerSize),
                    ResourceId::CornerLL);
    addSurfaceImage(QStringLiteral("LR_Image"), QRect(right, bottom, kCornerSize, kCornerSize),
                    ResourceId::CornerLR);
}

SkinnedWindow::~SkinnedWindow() = default;

QLabel *SkinnedWindow::addSurfaceImage(const QString &name, const QRect &geometry, int bitmapId)
{
    auto *image = new QLabel(this);
    image->setObjectName(name);
    image->setGeometry(geometry);
    image->setPixmap(sharpAtScale(TorvaneResources::bitmap(bitmapId), devicePixelRatio()));
    makeSurface(image);
    m_skinImages << image;
    return image;
}

void SkinnedWindow::makeSurface(QWidget *widget)
{
    // childAt passes over such widgets, so onSurface counts a press or move on them as one on the
    // window.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QFrame *SkinnedWindow::addPanel(const QString &name, const QRect &geometry, const QColor &color)
{
    auto *panel = new QFrame(this);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setMouseTracking(true);
    QPalette colors = panel->palette();
    colors.setColor(QPalette::Window, color);
    panel->setPalette(colors);
    panel->setAutoFillBackground(true);
    return panel;
}

ImageButton *SkinnedWindow::addImageButton(ImageButton *button)
{
    // Only the pointer is stored, and every move over the surface calls showNormal on it, so it
    // must stay valid while the window gets mouse moves.
    m_buttons.push_back(button);
    return button;
}

bool SkinnedWindow::CursorWithinControl(const QWidget *panel) const
{
    // The qualifier calls the global function of the same name instead of this member.
    return ::CursorWithinControl(panel);
}

void SkinnedWindow::showModal()
{
    QEventLoop loop;
    // Connected before showing, so the loop ends as soon as an accepted close emits closed.
    connect(this, &SkinnedWindow::closed, &loop, &QEventLoop::quit);
    setWindowModality(Qt::ApplicationModal);
    show();
    loop.exec();
}

void SkinnedWindow::updateShapeMask()
{
    clearMask();
    // Drawn at one image pixel per logical pixel: a grab holds device pixels, which on a scaled
    // screen would give a mask of the wrong size.
    QImage shown(size(), QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    render(&shown);
    // MaskInColor makes the ColorKey pixels the ones cut away, so they are neither drawn nor
    // clickable, while every other pixel stays.
    setMask(QPixmap::fromImage(shown).createMaskFromColor(ColorKey, Qt::MaskInColor));
}

void SkinnedWindow::hitTest()
{
    // Buttons are reset in registration order and hitTestExtra runs last, so this loop does not
    // undo what hitTestExtra sets.
    for (ImageButton *button : m_buttons)
        button->showNormal();
    hitTestExtra();
}

bool SkinnedWindow::onSurface(const QMouseEvent *event) const
{
    // Events a child control ignored come up to the window; they are not on the surface.
    return childAt(event->position().toPoint()) == nullptr;
}

void SkinnedWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !onSurface(event))
        return;
    // When the window system takes the drag, no offset is stored, so mouseMoveEvent does not move
    // the window itself.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // No window manager to move us: follow the mouse by hand.
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void SkinnedWindow::mouseMoveEvent(QMouseEvent *event)
{
    // With the press at global (500,300) and the frame at (400,250), the offset is (100,50);
    // moving to (520,310) puts the frame at (420,260).
    if (m_dragOffset && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *m_dragOffset);
        return;
    }
    if (onSurface(event))
        hitTest();
}

void SkinnedWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragOffset.reset();
}

void SkinnedWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // WA_Moved is set once the window has been placed explicitly, so only a window never moved is
    // centred on its screen's available area.
    if (!testAttribute(Qt::WA_Moved) && screen())
        move(screen()->availableGeometry().center() - rect().center());
    // Built after showing and centring, when the window renders at its final size.
    updateShapeMask();
}

void SkinnedWindow::closeEvent(QCloseEvent *event)
{
    // When FormCloseQuery refuses, the window stays open and closed is not emitted, so showModal
    // keeps waiting.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}
