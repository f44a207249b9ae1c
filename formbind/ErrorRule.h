#pragma once

#include <QString>
#include <functional>

namespace FormBind {

// How the module reports a failure: the owner's answer when it handles the
// error event (a non-empty text after a beep, nothing for an empty one), else
// the built-in text after a beep.
void ReportError(const std::function<QString()>& ownerAnswer, const QString& builtInText);

// The same, for a missing mandatory value: the beep comes first, whatever the owner answers.
void ReportErrorAfterBeep(const std::function<QString()>& ownerAnswer, const QString& builtInText);

}  // namespace FormBind
