/*
 * Builds a vertical stack of radio buttons whose ids in the shared button group equal their
 * positions, so the group's checked id serves directly as the selected index, and indexed access
 * throws when out of range.
 */
#include "platform/ui/RadioButtonGroup.h"

#include "platform/Exceptions.h"

#include <QRadioButton>
#include <QVBoxLayout>

RadioButtonGroup::RadioButtonGroup(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void RadioButtonGroup::setItems(const QStringList& captions) {
    qDeleteAll(buttons_);
    buttons_.clear();
    for (const QString& caption : captions) {
        auto* button = new QRadioButton(caption, this);
        // The id is the count before appending, so the third caption gets id 2, matching its place
        // in buttons_.
        group_.addButton(button, int(buttons_.size()));
        layout()->addWidget(button);
        static_cast<QVBoxLayout*>(layout())->setStretchFactor(button, 1);
        buttons_ << button;
    }
    // An empty list leaves nothing checked, so SelectedIndex then reports -1.
    if (!buttons_.isEmpty()) buttons_.first()->setChecked(true);
}

QRadioButton* RadioButtonGroup::ItemAt(int index) const {
    if (index < 0 || index >= buttons_.size())
        throw OutOfBoundsException(QStringLiteral("The radio group has no button %1.").arg(index));
    return buttons_[index];
}

int RadioButtonGroup::SelectedIndex() const { return group_.checkedId(); }

// An out-of-range index throws through ItemAt before anything changes.
void RadioButtonGroup::setSelectedIndex(int index) { ItemAt(index)->setChecked(true); }
