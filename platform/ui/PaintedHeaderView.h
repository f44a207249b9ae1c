#pragma once

#include "platform/ui/DrawingBoundary.h"

#include <QHeaderView>
#include <functional>

// A horizontal table header whose owner paints each section's content. The
// painter's origin is the section's top left corner. When the owner answers
// false the header then draws the caption itself, in the font the owner left
// on the painter, and the sort indicator of a sorted column.
class PaintedHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit PaintedHeaderView(QWidget* parent = nullptr);

    std::function<bool(QPainter& g, QSize size, int column)> PaintHeaderContent;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    mutable DrawingBoundary boundary_;
};
