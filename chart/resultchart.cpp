/*
 * Applies the result windows' shared strip-chart look to a chart and attaches the series to it,
 * drawn as a filled area.
 */
#include "resultchart.h"

namespace ResultChart {

void configure(TRAG &chart, TRAGGraph &series)
{
    // 25 pixels across the 16 gaps between the 17 samples of SeriesCapacity span the 400-pixel
    // Width.
    chart.setPointSpacing(25.0);
    chart.setGridStepX(2);
    chart.setGridStepY(20);
    chart.setGridColor(0xC0C0C0);
    chart.setBackColor(0x000000);
    chart.setHeadroom(20);
    chart.setTextOpaque(true);
    chart.setFontColor(0x008000);
    chart.setShowTopRightText(false);
    chart.setShowTopLeftText(false);
    chart.Font().setBold(true);
    chart.AddGraph(&series);
    series.setStyle(TRAGGraph::FilledArea);
}

} // namespace ResultChart
