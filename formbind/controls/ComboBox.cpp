#include "formbind/controls/ComboBox.h"
#include "platform/ui/HandlerBoundary.h"

#include "formbind/FormBind.h"

#include <QSignalBlocker>

namespace FormBind {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, ui::guarded(this, &ComboBox::Event_SelectionChanged));
    connect(this, &QComboBox::editTextChanged, this, ui::guarded(this, &ComboBox::Event_TextChanged));
}

void ComboBox::Bind(const TableConnections& connections) {
    BoundEntryControl::Bind(connections);
    if (AutoPopulate) AutoPopulateRows();
}

void ComboBox::AutoPopulateRows() {
    // A list set at design time, or filled before, stays as it is.
    if (count() != 0) return;
    // Qt selects the first row added to an empty list; filling must neither choose nor report anything.
    const QString shown = currentText();
    const QSignalBlocker quiet(this);
    PopulateFrom(*this, nullptr, [this](const QString& value) { addItem(EncodeUTF8(value)); });
    setCurrentIndex(-1);
    setEditText(shown);
}

void ComboBox::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void ComboBox::Event_SelectionChanged(int row) {
    emit SelectionChanged(row);
    notifyRowChange();
}

void ComboBox::Event_TextChanged() {
    emit TextChanged();
    notifyRowChange();
}

void ComboBox::ShowColumnValue(const DatabaseColumn* value) { setText(ShownText(value)); }

ControlValue ComboBox::ReadValue(const std::function<int()>&) const { return ControlValue::plain(Text()); }

}  // namespace FormBind
