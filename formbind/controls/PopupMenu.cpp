#include "formbind/controls/PopupMenu.h"
#include "platform/ui/HandlerBoundary.h"

#include "formbind/FormBind.h"

#include <QSignalBlocker>

namespace FormBind {

PopupMenu::PopupMenu(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, ui::guarded(this, &PopupMenu::Event_SelectionChanged));
}

void PopupMenu::SelectRowWithText(const QString& text) {
    const int index = findText(text, Qt::MatchFixedString);
    if (index >= 0) setCurrentIndex(index);
}

void PopupMenu::Bind(const TableConnections& connections) {
    BoundEntryControl::Bind(connections);
    if (AutoPopulate) AutoPopulateRows();
}

void PopupMenu::AutoPopulateRows() {
    // A list set at design time, or filled before, stays as it is.
    if (count() != 0) return;
    // Qt selects the first row added to an empty list; filling must neither choose nor report anything.
    const QSignalBlocker quiet(this);
    PopulateFrom(*this, nullptr, [this](const QString& value) { addItem(EncodeUTF8(value)); });
    setCurrentIndex(-1);
}

void PopupMenu::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void PopupMenu::Event_SelectionChanged(int row) {
    emit SelectionChanged(row);
    notifyRowChange();
}

void PopupMenu::ShowColumnValue(const DatabaseColumn* value) {
    const QString text = ShownText(value);
    if (text.isEmpty())
        setSelectedRowIndex(-1);
    else
        SelectRowWithText(text);
}

ControlValue PopupMenu::ReadValue(const std::function<int()>&) const { return ControlValue::plain(SelectedRowText()); }

}  // namespace FormBind
