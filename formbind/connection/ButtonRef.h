#pragma once

#include <QAction>
#include <QPointer>
#include <QWidget>
#include <variant>

class SegmentedButton;

namespace FormBind {

// One segment of a segmented button.
struct SegmentRef {
    QPointer<SegmentedButton> button;
    int index = -1;
};

// A command button of a table connection: a control of the window, a toolbar
// button, or one segment of a segmented button; empty when none is bound.
using ButtonRef = std::variant<std::monostate, QPointer<QWidget>, QPointer<QAction>, SegmentRef>;

}  // namespace FormBind
