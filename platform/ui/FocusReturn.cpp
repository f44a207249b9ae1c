/*
 * Records the window's focused widget when built and, when destroyed, gives the keys back to it,
 * or to the fallback when it cannot hold them.
 */
#include "platform/ui/FocusReturn.h"

bool canHoldFocus(const QWidget* widget) {
    return widget && widget->isEnabled() && widget->isVisible() && widget->focusPolicy() != Qt::NoFocus;
}

FocusReturn::FocusReturn(const QWidget* window, QWidget* fallback)
    : hadFocus_(window && window->focusWidget()),
      focused_(window ? window->focusWidget() : nullptr),
      fallback_(fallback) {}

FocusReturn::~FocusReturn() {
    // A window that had no focus at the start gets none handed back.
    if (!hadFocus_) return;
    QWidget* keys = canHoldFocus(focused_) ? focused_.data() : fallback_.data();
    if (canHoldFocus(keys) && keys->window()->focusWidget() != keys) keys->setFocus(Qt::OtherFocusReason);
}
