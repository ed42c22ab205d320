#pragma once

#include <QPainterPath>
#include <QString>

//! \brief Display-style capitals built from segment polygons, like a seven-segment display.
//!
//! Letters a seven-segment display cannot show (M, N, R, T, V, D, I) borrow centre and slanting
//! segments. Characters without a glyph leave a blank cell.
class SegmentFont
{
public:
    SegmentFont(qreal glyphWidth, qreal glyphHeight, qreal thickness);

    qreal textWidth(const QString &text) const;
    //! Outline of \a text with its cell box starting at \a topLeft, slanted like a display.
    QPainterPath textPath(const QString &text, const QPointF &topLeft) const;

private:
    QPainterPath glyphPath(QChar letter) const;

    qreal m_width;
    qreal m_height;
    qreal m_thickness;
    qreal m_gap;
    qreal m_spacing;
    qreal m_slant;
};
