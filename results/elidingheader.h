#pragma once

#include <QHeaderView>

/*!
 * \brief A list header whose captions end in an ellipsis where their column is too narrow,
 * so a cut caption shows that it is cut.
 */
class ElidingHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit ElidingHeader(QWidget *parent = nullptr);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
};
