#pragma once

#include <QString>

// Where a user action or an event handler starts, a failure stops it and is shown;
// no exception unwinds through Qt's signal or event code.
namespace ui {

// The text a failure is shown with: "Error: " and its message. Call only inside a catch block.
QString currentFailureText();
// Shows the failure being handled in a message box. Call only inside a catch block.
void reportCurrentFailure();

// Runs an event handler or slot; a failure it lets escape is shown and goes no further.
template <typename Handler>
void atHandlerBoundary(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        reportCurrentFailure();
    }
}

// A member slot as a functor that stops a failure at its own boundary, for
// connecting to a signal or a timer: no exception unwinds through Qt's code,
// and the member itself keeps throwing to a direct caller.
template <typename Object, typename... Args>
auto guarded(Object* object, void (Object::*handler)(Args...)) {
    return [object, handler](Args... args) { atHandlerBoundary([&] { (object->*handler)(args...); }); };
}

}  // namespace ui
