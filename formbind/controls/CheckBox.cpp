#include "formbind/controls/CheckBox.h"

namespace FormBind {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent) {
    connect(this, &QCheckBox::toggled, this, &CheckBox::Event_ValueChanged);
}

void CheckBox::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void CheckBox::Event_ValueChanged() {
    emit ValueChanged();
    notifyRowChange();
}

}  // namespace FormBind
