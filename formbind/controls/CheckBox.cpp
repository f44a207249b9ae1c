/*
 * Binds a QCheckBox to an integer column. Only the stored value 1 ticks it; a missing or other
 * value clears it, and reading it gives back 1 or 0.
 */
#include "formbind/controls/CheckBox.h"
#include "platform/ui/HandlerBoundary.h"
#include "platform/db/DatabaseColumn.h"

namespace FormBind {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    // setChecked emits toggled whenever the state changes, so a value shown by ShowColumnValue
    // also emits ValueChanged and reports a row change.
    connect(this, &QCheckBox::toggled, this, ui::guarded(this, &CheckBox::Event_ValueChanged));
}

void CheckBox::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void CheckBox::Event_ValueChanged() {
    emit ValueChanged();
    notifyRowChange();
}

void CheckBox::ShowColumnValue(const DatabaseColumn* value) { setValue(value && value->IntegerValue() == 1); }

ControlValue CheckBox::ReadValue(const std::function<int()>&) const {
    return ControlValue::plain(qint64(Value() ? 1 : 0));
}

}  // namespace FormBind
