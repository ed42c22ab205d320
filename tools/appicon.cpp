/*
 * Draws the desktop icon as a transparent Size x Size image: a dark and a bright red rounded
 * frame, a black chart area with a faint grid, and a green filled line through the Samples values.
 * The frame insets, radii and pen widths are fixed pixel counts, so only the chart area grows or
 * shrinks with Size.
 */
#include "appicon.h"

#include "palette.h"

#include <QPainter>
#include <QPainterPath>

namespace AppIcon {

namespace {

// Speeds of the drawn chart, oldest first, as fractions of the chart's height.
const qreal Samples[] = {0.42, 0.55, 0.5, 0.68, 0.62, 0.8, 0.74, 0.86};

} // namespace

QImage picture()
{
    // Transparent around the frame: the desktop's own background shows there.
    QImage image(Size, Size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // With Size 256 the frame spans 8..248, leaving an 8 px transparent margin on every side.
    const QRectF outer(8, 8, Size - 16, Size - 16);
    painter.setBrush(Palette::FrameDark);
    painter.drawRoundedRect(outer, 36, 36);
    painter.setBrush(Palette::FrameBright);
    painter.drawRoundedRect(outer.adjusted(4, 4, -4, -4), 32, 32);
    painter.setBrush(Palette::Black);
    // With Size 256 the chart spans 28..228, a 200 x 200 square.
    const QRectF chart = outer.adjusted(20, 20, -20, -20);
    painter.drawRoundedRect(chart, 16, 16);

    QPainterPath inside;
    inside.addRoundedRect(chart.adjusted(4, 4, -4, -4), 12, 12);
    // The clip stays set for the grid and the curve, so neither paints over the chart's rounded
    // border.
    painter.setClipPath(inside);
    painter.setPen(QPen(QColor(192, 192, 192, 110), 2));
    for (int line = 1; line < 4; ++line) {
        const qreal y = chart.top() + chart.height() * line / 4;
        const qreal x = chart.left() + chart.width() * line / 4;
        painter.drawLine(QPointF(chart.left(), y), QPointF(chart.right(), y));
        painter.drawLine(QPointF(x, chart.top()), QPointF(x, chart.bottom()));
    }

    const int count = int(std::size(Samples));
    QPainterPath curve;
    for (int i = 0; i < count; ++i) {
        // Eight samples give seven gaps of 200 / 7 px; y counts up from the bottom, so 0.42 lands
        // at 228 - 84 = 144.
        const QPointF point(chart.left() + chart.width() * i / (count - 1),
                            chart.bottom() - chart.height() * Samples[i]);
        if (i == 0)
            curve.moveTo(point);
        else
            curve.lineTo(point);
    }
    // The fill is closed down to the bottom corners, and it is painted before the stroke so the
    // bright line stays on top.
    QPainterPath area = curve;
    area.lineTo(chart.bottomRight());
    area.lineTo(chart.bottomLeft());
    area.closeSubpath();
    painter.fillPath(area, QColor(0, 150, 0));
    painter.strokePath(curve,
                       QPen(Palette::BrightGreen, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return image;
}

} // namespace AppIcon
