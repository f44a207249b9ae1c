#pragma once

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/controls/OpeningHandler.h"

#include <QButtonGroup>
#include <QWidget>

class QRadioButton;
class QVBoxLayout;

namespace FormBind {

// A group of radio buttons bound to a column holding the selected button's
// position (integer columns) or caption (text columns); it starts disabled.
class RadioGroup : public QWidget, public BoundEntryControl, public OpeningHandler {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    void AddRow(const QString& caption);
    void RemoveAllRows();
    int Count() const { return int(buttons_.size()); }
    QRadioButton* ItemAt(int index) const;

    int SelectedIndex() const;
    // -1 selects no button; a position outside the group leaves the selection as it is.
    void setSelectedIndex(int index);
    // The selected button, or nullptr.
    QRadioButton* SelectedItem() const;

    bool HasValue() const override { return SelectedIndex() != -1; }
    QWidget* widget() override { return this; }
    void Event_Opening() override;

signals:
    void SelectionChanged();
    void Opening();

private:
    void Event_SelectionChanged();

    QVBoxLayout* layout_;
    QButtonGroup group_;
    QList<QRadioButton*> buttons_;
};

}  // namespace FormBind
