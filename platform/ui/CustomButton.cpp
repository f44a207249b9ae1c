/*
 * Paints the button itself: a rounded face filled in the colour faceColor picks for the present
 * state, an optional border, and the caption centred over it. The constructor turns on hover
 * tracking, and entering or leaving the button repaints it, so the face follows the mouse.
 */
#include "platform/ui/CustomButton.h"

#include <QPainter>
#include <QPainterPath>

CustomButton::CustomButton(QWidget* parent) : QAbstractButton(parent) { setAttribute(Qt::WA_Hover); }

QColor CustomButton::faceColor() const {
    // Being disabled is tested first, so a disabled button keeps its disabled colour even while
    // pressed or hovered.
    if (!isEnabled()) return DisabledButtonColor;
    if (isDown()) return ButtonDownColor;
    if (HasHoverColor && underMouse()) return ButtonHoverColor;
    return ButtonColor;
}

QColor CustomButton::captionColor() const { return isEnabled() ? TextColor : DisabledTextColor; }

QSize CustomButton::sizeHint() const {
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    return {text.width() + 2 * int(ArcSize) + 8, text.height() + 8};
}

void CustomButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(face, ArcSize / 2, ArcSize / 2);
    painter.fillPath(outline, faceColor());
    if (HasBorder) {
        painter.setPen(isEnabled() ? BorderColor : DisabledBorderColor);
        painter.drawPath(outline);
    }
    painter.setPen(captionColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void CustomButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    update();
}

void CustomButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}
