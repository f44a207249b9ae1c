#pragma once

#include <QPointer>
#include <QWidget>

// Whether a widget can hold the keys: it is there, turned on, shown and takes the focus.
bool canHoldFocus(const QWidget* widget);

// Gives the keys back where they were when a step ends. A step that turns a control off while it
// works makes Qt pass the control's focus on along the tab chain, into whatever control comes next;
// at the step's end the control that had the focus gets it back when it can hold it again, else
// the fallback takes it.
class FocusReturn {
public:
    // Keeps the focus of `window`; `fallback` takes it when the control that had it is gone or off.
    FocusReturn(const QWidget* window, QWidget* fallback);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    bool hadFocus_;
    QPointer<QWidget> focused_;
    QPointer<QWidget> fallback_;
};
