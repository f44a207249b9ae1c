/*
 * Shows an integer column's value on a horizontal slider and reads it back. Each change of value
 * is announced through ValueChanged and reported to the bound row, and opening disables the
 * slider.
 */
#include "formbind/controls/Slider.h"
#include "platform/ui/HandlerBoundary.h"
#include "platform/db/DatabaseColumn.h"

namespace FormBind {

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    connect(this, &QSlider::valueChanged, this, ui::guarded(this, &Slider::Event_ValueChanged));
}

void Slider::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void Slider::Event_ValueChanged() {
    emit ValueChanged();
    notifyRowChange();
}

// A null column value moves the slider to its minimum, which HasValue counts as holding no value.
void Slider::ShowColumnValue(const DatabaseColumn* value) { setValue(value ? int(value->IntegerValue()) : MinimumValue()); }

ControlValue Slider::ReadValue(const std::function<int()>&) const { return ControlValue::plain(qint64(Value())); }

}  // namespace FormBind
