#include "formbind/controls/PopupMenu.h"

namespace FormBind {

PopupMenu::PopupMenu(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, &PopupMenu::Event_SelectionChanged);
}

void PopupMenu::SelectRowWithText(const QString& text) {
    const int index = findText(text, Qt::MatchFixedString);
    if (index >= 0) setCurrentIndex(index);
}

void PopupMenu::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void PopupMenu::Event_SelectionChanged() {
    emit SelectionChanged();
    notifyRowChange();
}

}  // namespace FormBind
