/*
 * Lays out locked controls: lock records a control and places it at once, and the area's event
 * filter places every recorded control again on each resize, always from its design rectangle, so
 * placements never drift.
 */
#include "platform/ui/EdgeLocks.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

EdgeLocks::EdgeLocks(QWidget* area, QSize designSize) : QObject(area), area_(area), design_(designSize) {
    area->installEventFilter(this);
}

void EdgeLocks::lock(QWidget* control, const QRect& designRect, Edges edges) {
    entries_.push_back({control, designRect, edges});
    place(entries_.back());
}

QRect EdgeLocks::placed(const QRect& designRect, Edges edges, QSize design, QSize size) {
    QRect rect = designRect;
    const int grownWidth = size.width() - design.width();
    const int grownHeight = size.height() - design.height();
    // With design width 400 and area width 500, a control locked left and right grows from 80 to
    // 180; one locked only right moves 100 right.
    if (edges.testFlag(Left) && edges.testFlag(Right))
        rect.setWidth(std::max(0, rect.width() + grownWidth));
    else if (edges.testFlag(Right))
        rect.translate(grownWidth, 0);
    if (edges.testFlag(Top) && edges.testFlag(Bottom))
        rect.setHeight(std::max(0, rect.height() + grownHeight));
    else if (edges.testFlag(Bottom))
        rect.translate(0, grownHeight);
    return rect;
}

void EdgeLocks::place(const Entry& entry) const {
    // A control deleted since it was locked leaves its QPointer null and is skipped.
    if (!entry.control) return;
    QRect rect = placed(entry.designRect, entry.edges, design_, area_->size());
    // A control inside another control is positioned relative to that control.
    QWidget* parent = entry.control->parentWidget();
    if (parent && parent != area_) rect.translate(-parent->mapTo(area_, QPoint(0, 0)));
    entry.control->setGeometry(rect);
}

bool EdgeLocks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_ && event->type() == QEvent::Resize)
        for (const Entry& entry : entries_) place(entry);
    return QObject::eventFilter(watched, event);
}
