/*
 * Shows a column's text in the multi-line entry and reads it back unchanged. Each text change is
 * announced through TextChanged and reported to the bound row, and opening disables the control
 * until SetEditable runs.
 */
#include "formbind/controls/TextArea.h"
#include "platform/ui/HandlerBoundary.h"

namespace FormBind {

TextArea::TextArea(QWidget* parent) : LongTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, ui::guarded(this, &TextArea::Event_TextChanged));
}

void TextArea::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void TextArea::Event_TextChanged() {
    emit TextChanged();
    notifyRowChange();
}

void TextArea::ShowColumnValue(const DatabaseColumn* value) { setText(ShownText(value)); }

ControlValue TextArea::ReadValue(const std::function<int()>&) const { return ControlValue::plain(text()); }

void TextArea::SetEditable(bool editable) {
    // Between edits the text stays selectable and copyable.
    setReadOnly(!editable);
    // Both modes enable the control again after Event_Opening disabled it; only the read-only flag
    // tells editing from viewing.
    setEnabled(true);
}

}  // namespace FormBind
