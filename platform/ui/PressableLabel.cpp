/*
 * Offers each mouse press to MouseDown first; when that is unset or returns false, QLabel handles
 * the press as usual.
 */
#include "platform/ui/PressableLabel.h"

#include <QMouseEvent>

PressableLabel::PressableLabel(QWidget* parent) : QLabel(parent) {}

void PressableLabel::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (MouseDown && MouseDown(at.x(), at.y())) {
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}
