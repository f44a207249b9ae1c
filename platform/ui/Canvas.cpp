#include "platform/ui/Canvas.h"

#include <QPainter>

Canvas::Canvas(QWidget* parent) : QWidget(parent) {}

void Canvas::paintEvent(QPaintEvent*) {
    if (!Paint) return;
    QPainter painter(this);
    Paint(painter, size());
}
