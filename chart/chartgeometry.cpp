/*
 * Computes the chart's vertical scale and the pixel positions of its grid lines, without painting.
 * withHeadroom raises the largest sample before scaleFor divides the height by it. That scale
 * spaces the horizontal lines, while point spacing and scroll position place the vertical ones.
 */
#include "chartgeometry.h"

#include "bankersround.h"

#include <limits>

using Torvane::Round;

namespace ChartGeometry {

qint64 withHeadroom(qint64 Maximum, int Headroom)
{
    if (Headroom <= 0)
        return Maximum;
    // A Maximum of 250 with 10 percent gives 25, so 275. A Maximum of 5 with 10 gives 0.5, which
    // rounds to the even 0 and leaves 5.
    const qint64 extra = Round(static_cast<long double>(Maximum) / 100 * Headroom);
    if (extra > 0 && Maximum > std::numeric_limits<qint64>::max() - extra)
        return std::numeric_limits<qint64>::max();
    return Maximum + extra;
}

double scaleFor(int Height, qint64 Maximum)
{
    // Divided in extended precision, then stored as a double.
    return Maximum > 0 ? static_cast<double>(static_cast<long double>(Height) / Maximum) : 1.0;
}

QVector<qint64> verticalGridLines(int Width, int ScrollCount, int GridStepX, double PointSpacing)
{
    const qint64 shift = Round(ScrollCount * static_cast<long double>(PointSpacing));
    QVector<qint64> lines;
    // Compared in long double: Width + shift may exceed qint64 for absurd spacings.
    for (qint64 x = 0; x <= static_cast<long double>(Width) + shift;) {
        lines.append(x - shift);
        const qint64 next = Round(GridStepX * static_cast<long double>(PointSpacing) + x);
        if (GridStepX <= 0 || next <= x)
            break;
        x = next;
    }
    return lines;
}

QVector<qint64> horizontalGridLines(int Height, int GridStepY, double Scale)
{
    QVector<qint64> lines;
    for (qint64 y = Height; y >= 0;) {
        lines.append(y);
        // Scale 0.5 with GridStepY 20 steps 10 pixels: 200, 190 … 0. A step that rounds to nothing
        // ends the loop after the first line.
        const qint64 next = Round(y - GridStepY * static_cast<long double>(Scale));
        if (next >= y)
            break;
        y = next;
    }
    return lines;
}

} // namespace ChartGeometry
