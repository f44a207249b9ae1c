#pragma once

#include "platform/ui/HandlerBoundary.h"

namespace FormBind {

// A member slot as a functor that stops a failure at its own boundary, for
// connecting to a signal or a timer: no exception unwinds through Qt's code,
// and the member itself keeps throwing to a direct caller.
template <typename Object, typename... Args>
auto guarded(Object* object, void (Object::*handler)(Args...)) {
    return [object, handler](Args... args) { ui::atHandlerBoundary([&] { (object->*handler)(args...); }); };
}

}  // namespace FormBind
