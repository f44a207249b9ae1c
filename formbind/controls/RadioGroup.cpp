#include "formbind/controls/RadioGroup.h"
#include "platform/db/DatabaseColumn.h"
#include "platform/db/ColumnTypes.h"

#include "platform/Exceptions.h"
#include "platform/ui/HandlerBoundary.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace FormBind {

RadioGroup::RadioGroup(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    group_.setExclusive(true);
    connect(&group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) ui::atHandlerBoundary([this] { Event_SelectionChanged(); });
    });
}

void RadioGroup::AddRow(const QString& caption) {
    auto* button = new QRadioButton(caption, this);
    group_.addButton(button, int(buttons_.size()));
    buttons_ << button;
    layout_->addWidget(button);
}

void RadioGroup::RemoveAllRows() {
    for (QRadioButton* button : buttons_) {
        group_.removeButton(button);
        // Gone from the group now, deleted later: the binding pass that removes it may still
        // hold it in its list of the window's controls.
        button->setParent(nullptr);
        button->deleteLater();
    }
    buttons_.clear();
}

QRadioButton* RadioGroup::ItemAt(int index) const {
    if (index < 0 || index >= buttons_.size())
        throw OutOfBoundsException(QStringLiteral("The radio group has no button %1.").arg(index));
    return buttons_[index];
}

int RadioGroup::SelectedIndex() const { return group_.checkedId(); }

void RadioGroup::setSelectedIndex(int index) {
    if (index == -1) {
        // An exclusive group cannot uncheck its last button; lift that for a moment.
        if (QAbstractButton* checked = group_.checkedButton()) {
            group_.setExclusive(false);
            checked->setChecked(false);
            group_.setExclusive(true);
            Event_SelectionChanged();
        }
        return;
    }
    if (index >= 0 && index < buttons_.size()) buttons_[index]->setChecked(true);
}

QRadioButton* RadioGroup::SelectedItem() const {
    const int index = SelectedIndex();
    return index < 0 ? nullptr : buttons_[index];
}

void RadioGroup::Bind(const TableConnections& connections) {
    BoundEntryControl::Bind(connections);
    if (AutoPopulate) AutoPopulateRows();
}

void RadioGroup::AutoPopulateRows() {
    // Only the design-time placeholder is replaced, and only once: a group rebuilt at a
    // later binding (every load, edit and save binds again) would lose its selection.
    if (placeholderReplaced_ || Count() != 1) return;
    PopulateFrom(
        *this,
        [this] {
            placeholderReplaced_ = true;
            RemoveAllRows();
        },
        [this](const QString& value) { AddRow(value); });
}

void RadioGroup::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void RadioGroup::Event_SelectionChanged() {
    emit SelectionChanged(SelectedItem());
    notifyRowChange();
}

void RadioGroup::ShowColumnValue(const DatabaseColumn* value) {
    if (!value)
        setSelectedIndex(-1);
    else if (ColumnTypes::isInteger(value->Type()))
        setSelectedIndex(int(value->IntegerValue()));
    else if (ColumnTypes::isText(value->Type()))
        setSelectedIndex(IndexOf(*this, ShownText(value)));
}

ControlValue RadioGroup::ReadValue(const std::function<int()>& columnType) const {
    // The index or the caption, by the column's kind.
    const int type = columnType();
    if (ColumnTypes::isInteger(type)) return ControlValue::plain(qint64(SelectedIndex()));
    // With no button chosen a text column gets the empty text.
    if (ColumnTypes::isText(type)) return ControlValue::plain(SelectedItem() ? SelectedItem()->text() : QString());
    return {};
}

int IndexOf(const RadioGroup& group, const QString& caption) {
    for (int i = 0; i <= group.Count() - 1; ++i)
        if (group.ItemAt(i)->text().compare(caption, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace FormBind
