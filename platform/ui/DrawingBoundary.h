#pragma once

#include "platform/ui/HandlerBoundary.h"

class QObject;

// The boundary of an owner's drawing hook, kept by the widget that calls the hook.
// A failure ends that drawing and is shown once the painting is over: a message box
// opened inside a paint event would paint again and fail again. A hook that keeps
// failing is shown once, not on every repaint.
class DrawingBoundary {
public:
    // Runs `draw`; `context` is the widget painting, which the deferred message needs alive.
    template <typename Draw>
    void run(const QObject* context, Draw&& draw) {
        try {
            draw();
        } catch (...) {
            showLater(context, ui::currentFailureText());
        }
    }

private:
    void showLater(const QObject* context, const QString& text);

    bool shown_ = false;
};
