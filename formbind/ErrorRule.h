#pragma once

#include <QString>
#include <functional>
#include <type_traits>

namespace FormBind {

// Every failure the module shows passes here, so that each reaches the user the
// same way and nothing inside the module opens a message box of its own.

// A failure the owner may answer through its error event: the owner's answer when
// it handles the event (a non-empty text after a beep, nothing for an empty one),
// else the built-in text after a beep.
void ReportError(const std::function<QString()>& ownerAnswer, const QString& builtInText);

// The same, for an error event that takes a code (a number, or the name of an action).
template <typename Code>
void ReportError(const std::function<QString(Code)>& error, const std::type_identity_t<Code>& code,
                 const QString& builtInText) {
    ReportError(error ? std::function<QString()>([&] { return error(code); }) : nullptr, builtInText);
}

// The same, for a missing mandatory value: the beep comes first, whatever the owner answers.
void ReportErrorAfterBeep(const std::function<QString()>& ownerAnswer, const QString& builtInText);

// The same, for an error event that takes a code.
template <typename Code>
void ReportErrorAfterBeep(const std::function<QString(Code)>& error, const std::type_identity_t<Code>& code,
                          const QString& builtInText) {
    ReportErrorAfterBeep(error ? std::function<QString()>([&] { return error(code); }) : nullptr, builtInText);
}

// A failure no owner's event answers: its text is shown as it is, with no beep; an
// empty text shows nothing.
void ShowError(const QString& text);

}  // namespace FormBind
