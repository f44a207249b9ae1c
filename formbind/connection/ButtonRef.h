#pragma once

#include "formbind/CommandControl.h"

#include <QAction>
#include <QPointer>
#include <QWidget>
#include <variant>

namespace FormBind {

// One command of a command control (the whole control when `command` is empty).
struct CommandRef {
    QPointer<QObject> guard;
    CommandControl* control = nullptr;
    QString command;

    CommandRef() = default;
    CommandRef(CommandControl* commandControl, QString commandName = {})
        : guard(commandControl ? commandControl->commandObject() : nullptr),
          control(commandControl),
          command(std::move(commandName)) {}
    // The control while it lives, else nullptr.
    CommandControl* get() const { return guard ? control : nullptr; }
};

// A command button of a table connection: a control of the window, a toolbar
// button, or one command of a command control; empty when none is bound.
using ButtonRef = std::variant<std::monostate, QPointer<QWidget>, QPointer<QAction>, CommandRef>;

}  // namespace FormBind
