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

}  // namespace FormBind
