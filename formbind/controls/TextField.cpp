/*
 * Shows a column's text in a one-line entry and reads it back unchanged. Each text change is
 * announced through TextChanged and reported to the bound row.
 */
#include "formbind/controls/TextField.h"
#include "platform/ui/HandlerBoundary.h"

namespace FormBind {

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, ui::guarded(this, &TextField::Event_TextChanged));
}

void TextField::Event_TextChanged() {
    emit TextChanged();
    notifyRowChange();
}

void TextField::ShowColumnValue(const DatabaseColumn* value) { setText(ShownText(value)); }

ControlValue TextField::ReadValue(const std::function<int()>&) const { return ControlValue::plain(text()); }

void TextField::SetEditable(bool editable) {
    // Between edits the text stays selectable and copyable.
    setReadOnly(!editable);
    // The field is enabled in both modes; only the read-only flag tells editing from viewing.
    setEnabled(true);
}

}  // namespace FormBind
