#pragma once

#include <QVector>
#include <QtGlobal>

/// \brief The chart's scaling and grid positions, free of painting.
///
/// All rounding is Torvane::Round on extended-precision values. The grid passes stop where their
/// stepping stops advancing, so no scale or spacing, however extreme, makes them endless.
namespace ChartGeometry {

/// \a Maximum raised by \a Headroom percent of itself (rounded); nothing for Headroom <= 0.
/// Saturates at the largest qint64.
qint64 withHeadroom(qint64 Maximum, int Headroom);

/// Pixels per value unit for a chart \a Height tall: Height / Maximum, or 1.0 when Maximum <= 0.
double scaleFor(int Height, qint64 Maximum);

/// x of each vertical grid line: every GridStepX samples of PointSpacing pixels, shifted left by
/// ScrollCount samples; from the leftmost (possibly negative) up to Width.
QVector<qint64> verticalGridLines(int Width, int ScrollCount, int GridStepX, double PointSpacing);

/// y of each horizontal grid line: GridStepY value units apart counted up from Height (just
/// below the image) while y >= 0.
QVector<qint64> horizontalGridLines(int Height, int GridStepY, double Scale);

} // namespace ChartGeometry
