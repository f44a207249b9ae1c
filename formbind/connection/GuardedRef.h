#pragma once

#include <QObject>
#include <QPointer>

namespace FormBind {

// A control the connection holds through one of its interfaces: it reads as
// empty once the control's object is gone, so no dangling control is called.
template <typename Interface>
class GuardedRef {
public:
    GuardedRef() = default;
    GuardedRef(Interface* control, QObject* object) : guard_(control ? object : nullptr), control_(control) {}

    // The control while it lives, else nullptr.
    Interface* get() const { return guard_ ? control_ : nullptr; }
    Interface* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    QPointer<QObject> guard_;
    Interface* control_ = nullptr;
};

}  // namespace FormBind
