/*
 * Paints a cell in two steps: first the owner's callback draws its background in cell-local
 * coordinates, then Qt's default item painting draws on top.
 */
#include "platform/ui/CellBackgroundDelegate.h"

#include <QPainter>

CellBackgroundDelegate::CellBackgroundDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CellBackgroundDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    bool handled = false;
    if (PaintCellBackground) {
        // Restoring the saved state undoes the translation and clip, so the default painting below
        // uses the view's own coordinates.
        painter->save();
        painter->translate(option.rect.topLeft());
        // The clip keeps the callback's drawing inside the cell.
        painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()), Qt::IntersectClip);
        boundary_.run(parent(), [&] {
            handled = PaintCellBackground(*painter, option.rect.size(), index.row(), index.column());
        });
        painter->restore();
    }
    QStyleOptionViewItem text = option;
    // Clearing Selected keeps the default painting from covering the owner's selection.
    if (handled) text.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, text, index);
}
