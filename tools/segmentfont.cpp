/*
 * Builds text as filled outline paths in a segment-display style. glyphs maps each supported
 * character to a bitmask of Segment bits; glyphPath turns every set bit into a convex bar polygon
 * sized from the glyph width, height and stroke thickness; textPath places each glyph at its
 * advance and shears it by m_slant. A character missing from the table gives an empty glyph that
 * still takes its advance. All paths use the winding fill, so overlapping bars merge into one
 * shape.
 */
#include "segmentfont.h"

#include <QHash>
#include <QLineF>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>

namespace {

// One bit per segment; the 15 segments fit in a quint16 mask.
enum Segment : quint16 {
    Top = 1 << 0,
    UpperRight = 1 << 1,
    LowerRight = 1 << 2,
    Bottom = 1 << 3,
    LowerLeft = 1 << 4,
    UpperLeft = 1 << 5,
    MiddleLeft = 1 << 6,
    MiddleRight = 1 << 7,
    UpperCentre = 1 << 8,
    LowerCentre = 1 << 9,
    DiagonalUpperLeft = 1 << 10,
    DiagonalUpperRight = 1 << 11,
    DiagonalLowerRight = 1 << 12,
    ConvergeLeft = 1 << 13, // lower half of a V
    ConvergeRight = 1 << 14,
};

constexpr quint16 Middle = MiddleLeft | MiddleRight;
constexpr quint16 LeftSide = UpperLeft | LowerLeft;
constexpr quint16 RightSide = UpperRight | LowerRight;
constexpr quint16 Centre = UpperCentre | LowerCentre;

// Only the letters the artwork writes.
const QHash<QChar, quint16> &glyphs()
{
    static const QHash<QChar, quint16> table = {
        {QLatin1Char('A'), Top | LeftSide | RightSide | Middle},
        {QLatin1Char('C'), Top | Bottom | LeftSide},
        {QLatin1Char('D'), Top | Bottom | RightSide | Centre},
        {QLatin1Char('E'), Top | Bottom | LeftSide | Middle},
        {QLatin1Char('I'), Top | Bottom | Centre},
        {QLatin1Char('L'), Bottom | LeftSide},
        {QLatin1Char('M'), LeftSide | RightSide | DiagonalUpperLeft | DiagonalUpperRight},
        {QLatin1Char('N'), LeftSide | RightSide | DiagonalUpperLeft | DiagonalLowerRight},
        {QLatin1Char('O'), Top | Bottom | LeftSide | RightSide},
        {QLatin1Char('R'), Top | LeftSide | UpperRight | Middle | DiagonalLowerRight},
        {QLatin1Char('S'), Top | UpperLeft | Middle | LowerRight | Bottom},
        {QLatin1Char('T'), Top | Centre},
        {QLatin1Char('V'), UpperLeft | UpperRight | ConvergeLeft | ConvergeRight},
        {QLatin1Char('-'), Middle},
    };
    return table;
}

// Convex pieces are added with one orientation, so the winding fill unites overlaps.
void addConvex(QPainterPath &path, QPolygonF polygon)
{
    // The shoelace sum is twice the signed area; the square (0, 0), (1, 0), (1, 1), (0, 1) gives
    // +2.
    qreal twiceArea = 0;
    for (int i = 0; i < polygon.size(); ++i) {
        const QPointF &a = polygon.at(i);
        const QPointF &b = polygon.at((i + 1) % polygon.size());
        twiceArea += a.x() * b.y() - b.x() * a.y();
    }
    // Negative area means the opposite order; reversing it gives every piece the same turning
    // direction, so under the winding fill overlaps add up instead of cancelling into holes.
    if (twiceArea < 0)
        std::reverse(polygon.begin(), polygon.end());
    path.addPolygon(polygon);
    path.closeSubpath();
}

QPolygonF horizontalBar(qreal y, qreal x0, qreal x1, qreal half)
{
    // A hexagon with pointed 45 degree ends at x0 and x1 on the centre line, so neighbouring bars
    // meet in a mitre.
    return QPolygonF({{x0, y},
                      {x0 + half, y - half},
                      {x1 - half, y - half},
                      {x1, y},
                      {x1 - half, y + half},
                      {x0 + half, y + half}});
}

QPolygonF verticalBar(qreal x, qreal y0, qreal y1, qreal half)
{
    return QPolygonF({{x, y0},
                      {x + half, y0 + half},
                      {x + half, y1 - half},
                      {x, y1},
                      {x - half, y1 - half},
                      {x - half, y0 + half}});
}

QPolygonF diagonalBar(const QLineF &line, qreal half, const QRectF &clip)
{
    // normalVector is perpendicular to the line and unitVector scales it to length 1, so offset
    // shifts the line by half the band's width.
    const QLineF normal = line.normalVector().unitVector();
    const QPointF offset = (normal.p2() - normal.p1()) * half;
    const QPolygonF band(
        {line.p1() + offset, line.p2() + offset, line.p2() - offset, line.p1() - offset});
    // Intersecting with clip trims the band's square ends, so a diagonal stops at the clip
    // rectangle's edge.
    return band.intersected(QPolygonF(clip));
}

} // namespace

SegmentFont::SegmentFont(qreal glyphWidth, qreal glyphHeight, qreal thickness)
    : m_width(glyphWidth), m_height(glyphHeight), m_thickness(thickness), m_gap(thickness * 0.22),
      m_spacing(glyphWidth * 0.35), m_slant(0.1)
{
}

qreal SegmentFont::textWidth(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    // Each glyph's width, a spacing between neighbours, and the extra reach of the slanted top;
    // for two glyphs of 12 x 18 that is 24 + 4.2 + 1.8 = 30.
    return text.size() * m_width + (text.size() - 1) * m_spacing + m_slant * m_height;
}

QPainterPath SegmentFont::textPath(const QString &text, const QPointF &topLeft) const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int i = 0; i < text.size(); ++i) {
        // The matrix maps x to x - slant * y + dx; adding slant * height to dx keeps the bottom
        // edge at the glyph's left and leans the top right, by 1.8 px for an 18 px glyph.
        const QTransform slantAndPlace(1, 0, -m_slant, 1,
                                       topLeft.x() + i * (m_width + m_spacing) + m_slant * m_height,
                                       topLeft.y());
        path.addPath(slantAndPlace.map(glyphPath(text.at(i))));
    }
    return path;
}

QPainterPath SegmentFont::glyphPath(QChar letter) const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // A character not in the table yields mask 0 and so an empty path.
    const quint16 segments = glyphs().value(letter, 0);
    const qreal w = m_width;
    const qreal h = m_height;
    const qreal t = m_thickness;
    const qreal s = t / 2;
    const qreal g = m_gap;
    // The horizontal bars end half a thickness plus the gap in from each side, so their tips stay
    // clear of the vertical bars.
    const qreal left = s + g;
    const qreal right = w - s - g;

    const auto add = [&](quint16 segment, const QPolygonF &polygon) {
        if (segments & segment)
            addConvex(path, polygon);
    };
    add(Top, horizontalBar(s, left, right, s));
    // Without a centre segment to meet, the middle is one bar, as on a seven-segment display.
    if ((segments & Middle) == Middle && !(segments & Centre)) {
        addConvex(path, horizontalBar(h / 2, left, right, s));
    } else {
        add(MiddleLeft, horizontalBar(h / 2, left, w / 2 - g, s));
        add(MiddleRight, horizontalBar(h / 2, w / 2 + g, right, s));
    }
    add(Bottom, horizontalBar(h - s, left, right, s));
    add(UpperLeft, verticalBar(s, left, h / 2 - g, s));
    // The lower bars end at h - left, mirroring the upper bars' start at left.
    add(LowerLeft, verticalBar(s, h / 2 + g, h - left, s));
    add(UpperRight, verticalBar(w - s, left, h / 2 - g, s));
    add(LowerRight, verticalBar(w - s, h / 2 + g, h - left, s));
    // The centre bars start and end a full thickness plus the gap from the edges, below the top
    // bar and above the bottom bar.
    add(UpperCentre, verticalBar(w / 2, t + g, h / 2 - g, s));
    add(LowerCentre, verticalBar(w / 2, h / 2 + g, h - t - g, s));

    // Diagonals run from the inner corners to the centre, clear of the outer segments.
    const QRectF inside(QPointF(t + g, t + g), QPointF(w - t - g, h - t - g));
    // The diagonals are 10 % thinner than the straight bars.
    const qreal half = s * 0.9;
    // The upper diagonals meet just above the middle and the lower ones just below it, so they do
    // not cross the middle bar's line.
    const QPointF above(w / 2, h / 2 - s);
    const QPointF below(w / 2, h / 2 + s);
    add(DiagonalUpperLeft, diagonalBar({inside.topLeft(), above}, half, inside));
    add(DiagonalUpperRight, diagonalBar({inside.topRight(), above}, half, inside));
    add(DiagonalLowerRight, diagonalBar({inside.bottomRight(), below}, half, inside));
    // The V's two strokes are clipped to the lower half, from the middle line down to the bottom
    // centre.
    const QRectF lowerHalf(QPointF(0, h / 2 + g), QPointF(w, h));
    const QPointF bottomCentre(w / 2, h - s);
    add(ConvergeLeft, diagonalBar({QPointF(s, h / 2), bottomCentre}, half, lowerHalf));
    add(ConvergeRight, diagonalBar({QPointF(w - s, h / 2), bottomCentre}, half, lowerHalf));
    return path;
}
