#pragma once

#include "raggraph.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QVector>
#include <QtGlobal>

/// \brief Strip chart: series, a grid that scrolls with their samples and up to four corner
/// texts, rendered into an image.
///
/// The series are not owned and must outlive their use by the chart. Setters only store; the
/// next Draw shows the change. Colours are Windows colour values (red in the low byte).
///
/// \code
/// TRAG chart(400, 200);
/// chart.setPointSpacing(25.0);
/// chart.setGridStepX(2);
/// chart.setGridStepY(20);
/// chart.setGridColor(0xC0C0C0);
/// chart.setBackColor(0x000000);
/// chart.setHeadroom(20);
/// chart.setTextOpaque(true);
/// chart.Font().setBold(true);
/// TRAGGraph series(17);
/// chart.AddGraph(&series);
/// series.setStyle(3);
/// // per measurement:
/// chart.AddValues({speed});
/// chart.Draw(true);
/// label->setPixmap(QPixmap::fromImage(chart.Picture()));
/// chart.setTopRightText(QStringLiteral("%1 Mbit/s").arg(speed));
/// chart.setShowTopRightText(true);
/// \endcode
class TRAG
{
public:
    /// A chart of \a width by \a height pixels; sizes below 1 are taken as 1.
    TRAG(int width, int height);

    /// Attaches a series (ignored when null); series paint in attach order.
    void AddGraph(TRAGGraph *Graph);
    /// Element i goes to series i; surplus values are ignored. The grid scrolls one sample once
    /// the first series is full. Does nothing without a series.
    void AddValues(const QVector<qint64> &Values);
    /// Renders into Picture; with \a Rescale first recomputes Scale and every series' vertices.
    void Draw(bool Rescale);

    const QImage &Picture() const { return m_picture; }
    /// The corner texts' font (Verdana 10 pt); callers may change its style.
    QFont &Font() { return m_font; }

    int GraphCount() const { return int(m_graphs.size()); }
    const QVector<TRAGGraph *> &Graphs() const { return m_graphs; }
    /// Pixels per value unit, from the last rescaling Draw (0.0 before it).
    double Scale() const { return m_scale; }
    /// Grid scroll position, 0 .. GridStepX - 1.
    int ScrollCount() const { return m_scrollCount; }

    int GridStepX() const { return m_gridStepX; }
    void setGridStepX(int GridStepX) { m_gridStepX = GridStepX; }
    int GridStepY() const { return m_gridStepY; }
    void setGridStepY(int GridStepY) { m_gridStepY = GridStepY; }
    quint32 GridColor() const { return m_gridColor; }
    void setGridColor(quint32 GridColor) { m_gridColor = GridColor; }
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 BackColor) { m_backColor = BackColor; }
    double PointSpacing() const { return m_pointSpacing; }
    void setPointSpacing(double PointSpacing) { m_pointSpacing = PointSpacing; }
    /// Percent added above the largest sample when scaling; <= 0 adds nothing.
    int Headroom() const { return m_headroom; }
    void setHeadroom(int Headroom) { m_headroom = Headroom; }
    quint32 FontColor() const { return m_fontColor; }
    void setFontColor(quint32 FontColor) { m_fontColor = FontColor; }
    /// Corner texts stand on a box of BackColor instead of showing what lies below.
    bool TextOpaque() const { return m_textOpaque; }
    void setTextOpaque(bool TextOpaque) { m_textOpaque = TextOpaque; }

    QString TopLeftText() const { return m_topLeftText; }
    void setTopLeftText(const QString &TopLeftText) { m_topLeftText = TopLeftText; }
    QString TopRightText() const { return m_topRightText; }
    void setTopRightText(const QString &TopRightText) { m_topRightText = TopRightText; }
    QString BottomLeftText() const { return m_bottomLeftText; }
    void setBottomLeftText(const QString &BottomLeftText) { m_bottomLeftText = BottomLeftText; }
    QString BottomRightText() const { return m_bottomRightText; }
    void setBottomRightText(const QString &BottomRightText) { m_bottomRightText = BottomRightText; }
    bool ShowTopLeftText() const { return m_showTopLeftText; }
    void setShowTopLeftText(bool Show) { m_showTopLeftText = Show; }
    bool ShowTopRightText() const { return m_showTopRightText; }
    void setShowTopRightText(bool Show) { m_showTopRightText = Show; }
    bool ShowBottomLeftText() const { return m_showBottomLeftText; }
    void setShowBottomLeftText(bool Show) { m_showBottomLeftText = Show; }
    bool ShowBottomRightText() const { return m_showBottomRightText; }
    void setShowBottomRightText(bool Show) { m_showBottomRightText = Show; }

private:
    void paintBackground();
    void paintCornerTexts(QPainter &painter) const;

    QVector<TRAGGraph *> m_graphs;
    double m_scale = 0.0;
    QImage m_outputBitmap;
    QImage m_backgroundBitmap;
    // The background's frame is drawn with the grid colour of the previous Draw: black at first.
    quint32 m_backgroundPenColor = 0x000000;
    int m_scrollCount = 0;
    int m_gridStepX = 10;
    int m_gridStepY = 10;
    quint32 m_gridColor = 0x808080;
    quint32 m_backColor = 0xFFFFFF;
    double m_pointSpacing = 2.0;
    QImage m_picture;
    int m_headroom = 10;
    QFont m_font;
    quint32 m_fontColor = 0x000000;
    bool m_textOpaque = false;
    QString m_topLeftText;
    QString m_topRightText;
    QString m_bottomLeftText;
    QString m_bottomRightText;
    bool m_showTopLeftText = false;
    bool m_showTopRightText = false;
    bool m_showBottomLeftText = false;
    bool m_showBottomRightText = false;
};
