#pragma once

#include <QList>
#include <QPoint>
#include <QWidget>

#include <optional>
#include <vector>

class ImageButton;
class QFrame;
class QLabel;

/*!
 * \brief The chrome all Torvane windows share: frameless, painted by a skin picture with
 * four corner pieces, see-through and click-through wherever it shows exact navy, dragged
 * by its own surface.
 *
 * A mouse move over the surface is the window's hit test: it puts every image button back
 * to its normal picture, then runs the window's own extra work.
 */
class SkinnedWindow : public QWidget
{
    Q_OBJECT
public:
    SkinnedWindow(int skinId, const QSize &clientSize, const QColor &background,
                  QWidget *parent = nullptr);
    ~SkinnedWindow() override;

    bool CursorWithinControl(const QWidget *panel) const;

    /// Shows the window modally and returns once it has closed.
    void showModal();

    /// Rebuilds the window mask from the navy pixels the window shows now.
    void updateShapeMask();

    /// The skin picture and its four corner pieces.
    const QList<QWidget *> &skinImages() const { return m_skinImages; }

signals:
    void closed();

protected:
    /// A panel without bevel in the given colour, a direct child of the window.
    QFrame *addPanel(const QString &name, const QRect &geometry, const QColor &color);
    /// Registers a button whose picture the hit test restores, in registration order.
    ImageButton *addImageButton(ImageButton *button);

    /// The window's extra work at each hit test, after the buttons went back to normal.
    virtual void hitTestExtra() {}
    /// Asked on every close request; the windows stop their work here.
    virtual bool FormCloseQuery() { return true; }

    /// Child widgets that belong to the surface: mouse input goes through them to the window.
    static void makeSurface(QWidget *widget);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void hitTest();
    bool onSurface(const QMouseEvent *event) const;
    /// One of the skin images.
    QLabel *addSurfaceImage(const QString &name, const QRect &geometry, int bitmapId);

    std::vector<ImageButton *> m_buttons;
    QList<QWidget *> m_skinImages;
    std::optional<QPoint> m_dragOffset;
};
