#pragma once

#include "platform/ui/DrawingBoundary.h"

#include <QStyledItemDelegate>
#include <functional>

// Lets the owner of a table paint each cell's background first. The painter's
// origin is the cell's top left corner. When the owner answers true it has
// drawn the background, selection included, and only the cell's text follows.
class CellBackgroundDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellBackgroundDelegate(QObject* parent = nullptr);

    std::function<bool(QPainter& g, QSize size, int row, int column)> PaintCellBackground;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    mutable DrawingBoundary boundary_;
};
