/*
 * Defers the failure message to the event loop's next turn, and only the boundary's first failure
 * is ever queued.
 */
#include "platform/ui/DrawingBoundary.h"

#include "platform/ui/UiServices.h"

#include <QTimer>

void DrawingBoundary::showLater(const QObject* context, const QString& text) {
    if (shown_) return;
    shown_ = true;
    const auto show = [text] { ui::services().messageBox(text); };
    if (context)
        QTimer::singleShot(0, context, show);
    else
        QTimer::singleShot(0, show);
}
