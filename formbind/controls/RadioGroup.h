#pragma once

#include "formbind/controls/AutoPopulatedChoices.h"
#include "formbind/controls/BoundEntryControl.h"
#include "formbind/OpeningHandler.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QWidget>

class QVBoxLayout;

namespace FormBind {

// A group of radio buttons bound to a column holding the selected button's
// position (integer columns) or caption (text columns). A group designed with
// one placeholder button can replace it with one button per distinct value of
// a column. It starts disabled.
// Offered by the module; no window of Vantrel uses it.
class RadioGroup : public QWidget, public BoundEntryControl, public AutoPopulatedChoices, public OpeningHandler {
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

    void Bind(const TableConnections& connections) override;
    bool HasValue() const override { return SelectedIndex() != -1; }
    QWidget* widget() override { return this; }
    void ShowColumnValue(const DatabaseColumn* value) override;
    ControlValue ReadValue(const std::function<int()>& columnType) const override;
    void Event_Opening() override;

signals:
    // The button that became selected, or nullptr when none is.
    void SelectionChanged(QRadioButton* button);
    void Opening();

private:
    void Event_SelectionChanged();
    void AutoPopulateRows();

    QVBoxLayout* layout_;
    QButtonGroup group_;
    QList<QRadioButton*> buttons_;
    bool placeholderReplaced_ = false;
};

// The position of the first radio button whose caption equals `caption` without regard to case, or -1.
int IndexOf(const RadioGroup& group, const QString& caption);

}  // namespace FormBind
