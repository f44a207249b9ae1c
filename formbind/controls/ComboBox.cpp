#include "formbind/controls/ComboBox.h"

namespace FormBind {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, &ComboBox::Event_SelectionChanged);
    connect(this, &QComboBox::editTextChanged, this, &ComboBox::Event_TextChanged);
}

void ComboBox::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void ComboBox::Event_SelectionChanged() {
    emit SelectionChanged();
    notifyRowChange();
}

void ComboBox::Event_TextChanged() {
    emit TextChanged();
    notifyRowChange();
}

}  // namespace FormBind
