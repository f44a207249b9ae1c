#pragma once

#include "formbind/controls/AutoPopulatedChoices.h"
#include "formbind/controls/BoundEntryControl.h"
#include "formbind/OpeningHandler.h"

#include <QComboBox>

namespace FormBind {

// An editable combo box bound to a text column: its value is its text, typed or
// chosen. An empty list can fill itself from the column's distinct values. It
// starts disabled.
class ComboBox : public QComboBox, public BoundEntryControl, public AutoPopulatedChoices, public OpeningHandler {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    QString Text() const { return currentText(); }
    void setText(const QString& text) { setEditText(text); }

    void Bind(const TableConnections& connections) override;
    bool HasValue() const override { return !currentText().isEmpty(); }
    QWidget* widget() override { return this; }
    void ShowColumnValue(const DatabaseColumn* value) override;
    ControlValue ReadValue(const std::function<int()>& columnType) const override;
    void Event_Opening() override;

signals:
    // The position of the chosen row, or -1.
    void SelectionChanged(int row);
    void TextChanged();
    void Opening();

private:
    void Event_SelectionChanged(int row);
    void Event_TextChanged();
    void AutoPopulateRows();
};

}  // namespace FormBind
