#pragma once

#include "rag.h"
#include "raggraph.h"

/// \brief The strip chart as both result windows show it.
namespace ResultChart {

constexpr int Width = 400;
constexpr int Height = 200;
/// Samples the series keeps: the picture is 16 spacings of 25 pixels wide.
constexpr int SeriesCapacity = 17;

/// Black with silver grid lines, bold dark green corner texts hidden until the first result,
/// and \a series added as a filled area.
void configure(TRAG &chart, TRAGGraph &series);

} // namespace ResultChart
