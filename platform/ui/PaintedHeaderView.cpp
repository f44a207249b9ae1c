#include "platform/ui/PaintedHeaderView.h"

#include <QPainter>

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
    painter->drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    // The sections are told apart by a line at their right and bottom edges.
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}
