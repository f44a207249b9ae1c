/*
 * Shows failures through the UI services: the owner's answer, when one is set, replaces the
 * built-in text, and an empty text opens no message box.
 */
#include "formbind/ErrorRule.h"

#include "platform/ui/UiServices.h"

namespace FormBind {

void ReportError(const std::function<QString()>& ownerAnswer, const QString& builtInText) {
    const QString text = ownerAnswer ? ownerAnswer() : builtInText;
    // An empty text, even the owner's, also means no beep.
    if (text.isEmpty()) return;
    ui::services().beep();
    ui::services().messageBox(text);
}

void ReportErrorAfterBeep(const std::function<QString()>& ownerAnswer, const QString& builtInText) {
    // Beeps before the owner's answer is asked, so the beep sounds even when the answer is empty.
    ui::services().beep();
    ShowError(ownerAnswer ? ownerAnswer() : builtInText);
}

void ShowError(const QString& text) {
    if (!text.isEmpty()) ui::services().messageBox(text);
}

}  // namespace FormBind
