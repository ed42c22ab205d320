/*
 * Cuts header captions that do not fit their column and ends them in an ellipsis.
 */
#include "elidingheader.h"

#include <QStyleOptionHeader>

ElidingHeader::ElidingHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

void ElidingHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
    // The room is the section less the style's margin on both sides: a 100 px section with margin
    // 4 leaves 92 px.
    const int room = sectionSize(logicalIndex) - 2 * margin;
    option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight, room);
}
