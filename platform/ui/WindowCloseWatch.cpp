#include "platform/ui/WindowCloseWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>

bool WindowCloseWatch::filter(QObject* watched, QEvent* event, const QWidget* window) {
    if (handingOn_ || watched != window || event->type() != QEvent::Close) return false;
    {
        // The same event goes round the window's filters again, this one letting it pass.
        const QScopedValueRollback<bool> handingOn(handingOn_, true);
        QCoreApplication::sendEvent(watched, event);
    }
    if (event->isAccepted()) closing_();
    return true;
}
