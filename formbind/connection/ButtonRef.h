#pragma once

#include "formbind/CommandControl.h"
#include "formbind/connection/GuardedRef.h"

#include <QAction>
#include <QPointer>
#include <QWidget>
#include <variant>

namespace FormBind {

// One command of a command control (the whole control when `command` is empty).
struct CommandRef : GuardedRef<CommandControl> {
    QString command;

    CommandRef() = default;
    CommandRef(CommandControl* commandControl, QString commandName = {})
        : GuardedRef(commandControl, commandControl ? commandControl->commandObject() : nullptr),
          command(std::move(commandName)) {}
};

// A command button of a table connection: a control of the window, a toolbar
// button, or one command of a command control; empty when none is bound.
using ButtonRef = std::variant<std::monostate, QPointer<QWidget>, QPointer<QAction>, CommandRef>;

}  // namespace FormBind
