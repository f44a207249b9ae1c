/*
 * Hands each paint event to the Paint callback, run through a DrawingBoundary.
 */
#include "platform/ui/Canvas.h"

#include <QPainter>

Canvas::Canvas(QWidget* parent) : QWidget(parent) {}

void Canvas::paintEvent(QPaintEvent*) {
    if (!Paint) return;
    QPainter painter(this);
    boundary_.run(this, [&] { Paint(painter, size()); });
}
