/*
 * Shows a column's text, starts disabled when its window opens, and hands back the shown text as
 * the column's value.
 */
#include "formbind/controls/Label.h"

namespace FormBind {

void Label::UpdateText(const QString& text) {
    setText(text);
    notifyRowChange();
}

void Label::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void Label::ShowColumnValue(const DatabaseColumn* value) { setText(ShownText(value)); }

ControlValue Label::ReadValue(const std::function<int()>&) const { return ControlValue::plain(text()); }

}  // namespace FormBind
