#pragma once

#include <QLabel>

/*!
 * \brief A picture button: highlighted under the mouse, normal while pressed, acting only
 * when any mouse button is released with the pointer still inside its panel.
 *
 * The panel is the button's parent widget. The highlighted picture is the normal one + 1.
 */
class ImageButton : public QLabel
{
    Q_OBJECT
public:
    enum class HoverRule {
        HighlightAlways,  ///< highlight on every move, also with a button held
        KeepWhileLeftDown ///< leave the picture alone while the left button is down
    };

    ImageButton(const QString &name, QWidget *panel, const QRect &geometry, int normalId,
                HoverRule rule);

    /// The picture that stands for the current state; shown at once.
    void setNormalId(int id);
    int normalId() const { return m_normalId; }
    int shownId() const { return m_shownId; }

    void showNormal();
    void showHighlighted();

signals:
    /// A mouse button went down on the picture (after the normal picture is shown).
    void pressed();
    /// The mouse moved over the picture.
    void hovered();
    /// A mouse button was released inside the panel.
    void activated();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showBitmap(int id);

    int m_normalId;
    int m_shownId = -1;
    HoverRule m_rule;
};

/*!
 * \brief Whether the mouse pointer lies over one of \a panel's own pixels: left and top
 * edges inside, right and bottom edges outside.
 */
bool CursorWithinControl(const QWidget *panel);
