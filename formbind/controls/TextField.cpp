#include "formbind/controls/TextField.h"

namespace FormBind {

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &TextField::Event_TextChanged);
}

void TextField::Event_TextChanged() {
    emit TextChanged();
    notifyRowChange();
}

}  // namespace FormBind
