#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

class QLabel;
class QSlider;
class SkinnedWindow;

/*!
 * \brief Switches a result window between its standard, skinned layout and the compact one:
 * only the chart, the size button and the transparency slider, on top of other windows and
 * blended with what lies beneath.
 *
 * Works on the controls the window hands it; measuring goes on untouched.
 */
class CompactLayout : public QObject
{
    Q_OBJECT
public:
    /// Whether presses and releases on `Size_Panel` itself switch too (the server window).
    enum class SizePanel { Inert, Switches };

    /// The window's controls that the layouts move, show and hide; their places when the
    /// layout is made are the standard layout.
    struct Controls
    {
        QWidget *Size_Panel;
        QLabel *Size_Image;
        QWidget *Graph_Bevel;
        QWidget *Graph_Image;
        QSlider *Transparency_TrackBar;
        /// The skin images and every other control that only the standard layout shows.
        QList<QWidget *> standardOnly;
    };

    CompactLayout(SkinnedWindow *window, const Controls &controls, SizePanel sizePanel);

    bool CompactMode() const { return m_compactMode; }

    /// The number in the slider's hint: 100 - Round(position / 2.55).
    static int transparencyPercent(int position);

    void Size_ImageMouseDown();
    void Size_ImageMouseUp();
    void Size_PanelMouseDown();
    void Size_PanelMouseUp();
    /// Lays the window out for the current `CompactMode`.
    void ChangeWindow();
    void Transparency_TrackBarChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void flipLayout();
    void showSizePicture(int id);
    void setStaysOnTop(bool onTop);
    /// Moves the visible controls to the top left corner and fits the window around them.
    void shrinkToVisibleControls();

    SkinnedWindow *m_window;
    QList<QWidget *> m_standardOnly;
    SizePanel m_sizePanelRule;
    bool m_compactMode = false;

    QWidget *Size_Panel;
    QLabel *Size_Image;
    QWidget *Graph_Bevel;
    QWidget *Graph_Image;
    QSlider *Transparency_TrackBar;

    /// The window's move on entering: the left edge of `Size_Panel` and the top of the chart frame.
    QPoint m_offset;
    QPoint m_sizePanelHome;
    QPoint m_graphBevelHome;
    QPoint m_graphImageHome;
    QPoint m_trackBarHome;
};
