#include "formbind/controls/TextArea.h"

namespace FormBind {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, &TextArea::Event_TextChanged);
}

void TextArea::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void TextArea::Event_TextChanged() {
    emit TextChanged();
    notifyRowChange();
}

}  // namespace FormBind
