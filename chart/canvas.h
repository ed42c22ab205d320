#pragma once

#include <QColor>
#include <QPoint>
#include <QVector>

class QPainter;

/// \brief Painting primitives with the chart's pixel rules, which differ from QPainter's own.
///
/// Lines leave out their end pixel, as a move-to/line-to pair does, in whichever direction they
/// run; QPainter's flat cap always leaves out the lower-right end instead. Coordinates far outside
/// the device are clamped, so vertices of extreme samples paint without overflow.
namespace ChartCanvas {

/// Windows colour value (red in the low byte) as a QColor; the high byte is ignored.
QColor toQColor(quint32 color);

/// One line from \a from towards \a to without the pixel at \a to; nothing when they coincide.
/// A pen width of 0 or 1 gives one-pixel lines; wider pens stamp a square of that size.
void drawLine(QPainter &painter, QPoint from, QPoint to, const QColor &color, int penWidth);

/// Consecutive drawLine segments through \a points: only the last vertex is left out.
void drawPolyline(QPainter &painter, const QVector<QPoint> &points, const QColor &color,
                  int penWidth);

/// The interior of the polygon through \a points, without an outline.
void fillPolygon(QPainter &painter, const QVector<QPoint> &points, const QColor &color);

} // namespace ChartCanvas
