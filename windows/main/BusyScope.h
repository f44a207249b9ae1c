#pragma once

#include "platform/ui/Canvas.h"
#include "windows/main/Window1.h"

// Shows the main window's busy overlay for the length of a command and hides it again on
// every exit, failures included. The overlay is on the screen before the command goes on.
class BusyScope {
public:
    explicit BusyScope(Window1& window) : window_(window) {
        window_.Busy();
        window_.CanvasWorking()->repaint();
    }
    ~BusyScope() { window_.Busy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Window1& window_;
};
