/*
 * Wraps every event delivery so that an exception escaping a receiver is reported through
 * ui::reportCurrentFailure and the event counts as unhandled.
 */
#include "platform/ui/GuardedApplication.h"

#include "platform/ui/HandlerBoundary.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ui::reportCurrentFailure();
    }
    return false;
}
