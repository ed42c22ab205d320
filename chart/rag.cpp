/*
 * Renders a strip chart into images held by the chart. AddValues feeds one sample to each attached
 * series and advances the grid's scroll position. Draw can first rescale from the largest visible
 * sample, then repaints background and grid, lets each series paint over a copy, adds the corner
 * texts and publishes the result as Picture. Series vertices are recomputed only by a rescaling
 * Draw, so a Draw without rescale repaints the vertices from the last one.
 */
#include "rag.h"

#include "canvas.h"
#include "chartgeometry.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

TRAG::TRAG(int width, int height)
    : m_outputBitmap(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32),
      m_font(QStringLiteral("Verdana"), 10)
{
    // All three images start as the plain back colour, so Picture is valid before the first Draw.
    m_outputBitmap.fill(ChartCanvas::toQColor(m_backColor));
    m_backgroundBitmap = m_outputBitmap.copy();
    m_picture = m_outputBitmap.copy();
}

void TRAG::AddGraph(TRAGGraph *Graph)
{
    if (Graph)
        m_graphs.append(Graph);
}

void TRAG::AddValues(const QVector<qint64> &Values)
{
    if (m_graphs.isEmpty())
        return;
    // Counted before feeding: if the first series holds the same number afterwards, it was full
    // and dropped its oldest sample.
    const int before = m_graphs.first()->Values().Count();
    const int fed = int(std::min(m_graphs.size(), Values.size()));
    for (int i = 0; i < fed; ++i)
        m_graphs[i]->AddValue(Values[i]);
    // The grid moves with the samples only once the first series is full and drops one.
    if (m_graphs.first()->Values().Count() == before)
        ++m_scrollCount;
    // Keeps the scroll position below GridStepX: with a step of 2 it cycles 0, 1, 0.
    if (m_scrollCount >= m_gridStepX)
        m_scrollCount = 0;
}

void TRAG::Draw(bool Rescale)
{
    const int height = m_outputBitmap.height();
    if (Rescale) {
        // Hidden series and percent bars (which scale themselves) do not count.
        qint64 maximum = 0;
        for (const TRAGGraph *graph : std::as_const(m_graphs)) {
            if (graph->MaxValue() > maximum && graph->Visible() &&
                graph->Style() != TRAGGraph::PercentBars)
                maximum = graph->MaxValue();
        }
        m_scale = ChartGeometry::scaleFor(height, ChartGeometry::withHeadroom(maximum, m_headroom));
    }

    paintBackground();
    // The output starts over from the background on every Draw, so nothing the series painted last
    // time remains.
    m_outputBitmap = m_backgroundBitmap.copy();
    QPainter painter(&m_outputBitmap);
    for (TRAGGraph *graph : std::as_const(m_graphs)) {
        if (Rescale)
            graph->ComputePoints(height, m_scale, m_pointSpacing);
        graph->Paint(painter, height, m_scale);
    }
    paintCornerTexts(painter);
    painter.end();
    m_picture = m_outputBitmap.copy();
}

void TRAG::paintBackground()
{
    const int width = m_backgroundBitmap.width();
    const int height = m_backgroundBitmap.height();
    QPainter painter(&m_backgroundBitmap);
    painter.fillRect(0, 0, width, height, ChartCanvas::toQColor(m_backColor));
    const QVector<QPoint> frame = {QPoint(0, 0), QPoint(width - 1, 0),
                                   QPoint(width - 1, height - 1), QPoint(0, height - 1),
                                   QPoint(0, 0)};
    // The closing vertex repeats the start, so leaving out the last vertex still draws the whole
    // frame.
    ChartCanvas::drawPolyline(painter, frame, ChartCanvas::toQColor(m_backgroundPenColor), 1);
    m_backgroundPenColor = m_gridColor;

    const QColor grid = ChartCanvas::toQColor(m_gridColor);
    for (qint64 x :
         ChartGeometry::verticalGridLines(width, m_scrollCount, m_gridStepX, m_pointSpacing)) {
        // Lines left of the image (the leftmost can be negative) or at its right edge are skipped.
        // Each runs down to Height, whose pixel drawLine leaves out.
        if (x >= 0 && x < width)
            ChartCanvas::drawLine(painter, QPoint(int(x), 0), QPoint(int(x), height), grid, 1);
    }
    for (qint64 y : ChartGeometry::horizontalGridLines(height, m_gridStepY, m_scale))
        ChartCanvas::drawLine(painter, QPoint(0, int(y)), QPoint(width, int(y)), grid, 1);
}

void TRAG::paintCornerTexts(QPainter &painter) const
{
    struct Corner
    {
        // A reference into the chart's own strings, valid for the length of this call.
        const QString &text;
        bool shown;
        bool right;
        bool bottom;
    };
    const Corner corners[] = {{m_topLeftText, m_showTopLeftText, false, false},
                              {m_topRightText, m_showTopRightText, true, false},
                              {m_bottomLeftText, m_showBottomLeftText, false, true},
                              {m_bottomRightText, m_showBottomRightText, true, true}};

    // Like every other line of the chart, letters are not antialiased: one colour, crisp pixels.
    QFont font = m_font;
    font.setStyleStrategy(QFont::NoAntialias);
    // Measured on the image itself, so sizes follow the device the text is drawn on.
    const QFontMetrics metrics(font, &m_outputBitmap);
    painter.setFont(font);
    painter.setPen(ChartCanvas::toQColor(m_fontColor));
    for (const Corner &corner : corners) {
        if (!corner.shown || corner.text.isEmpty())
            continue;
        const QSize size(metrics.horizontalAdvance(corner.text), metrics.height());
        // Right and bottom corners keep a one-pixel margin, as the left and top do at 1.
        const QPoint topLeft(corner.right ? m_outputBitmap.width() - size.width() - 1 : 1,
                             corner.bottom ? m_outputBitmap.height() - size.height() - 1 : 1);
        if (m_textOpaque)
            painter.fillRect(QRect(topLeft, size), ChartCanvas::toQColor(m_backColor));
        // drawText takes the baseline, so the ascent is added to the box's top.
        painter.drawText(topLeft.x(), topLeft.y() + metrics.ascent(), corner.text);
    }
}
