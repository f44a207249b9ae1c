#include "formbind/controls/DateTimePicker.h"

namespace FormBind {

DateTimePicker::DateTimePicker(QWidget* parent) : QDateTimeEdit(parent) {
    setDisplayMode(DateAndTime);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &DateTimePicker::Event_DateChanged);
}

void DateTimePicker::setDisplayMode(DisplayModes mode) {
    displayMode_ = mode;
    setDisplayFormat(mode == DateOnly ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void DateTimePicker::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void DateTimePicker::Event_DateChanged(const QDateTime& picked) {
    // An unbound picker reports nothing: its design-time date is no edit.
    if (!Connector) return;
    emit DateChanged(picked);
    notifyRowChange();
}

}  // namespace FormBind
