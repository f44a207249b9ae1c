#include "platform/ui/PaintedHeaderView.h"

#include <QPainter>
#include <QStyleOptionHeader>

PaintedHeaderView::PaintedHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void PaintedHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!PaintHeaderContent) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->save();
    painter->translate(rect.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), rect.size()), Qt::IntersectClip);
    bool handled = false;
    boundary_.run(this, [&] { handled = PaintHeaderContent(*painter, rect.size(), logicalIndex); });
    const QFont captionFont = painter->font();
    painter->restore();
    if (handled) return;

    painter->save();
    painter->setFont(captionFont);
    painter->setPen(palette().color(QPalette::ButtonText));
    const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    QRect captionRect = rect.adjusted(4, 0, -4, 0);
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        // The sorted column's arrow stands at its right, as in a plain header, and the caption gives way.
        const int arrowSize = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, this);
        QStyleOptionHeader arrow;
        arrow.initFrom(this);
        arrow.rect = QRect(captionRect.right() - arrowSize + 1, rect.top(), arrowSize, rect.height());
        // Qt's own header draws ascending as the "down" mark.
        arrow.sortIndicator =
            sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
        captionRect.setRight(arrow.rect.left() - 4);
    }
    painter->drawText(captionRect, Qt::AlignVCenter | Qt::AlignLeft, caption);
    // The sections are told apart by a line at their right and bottom edges.
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}
