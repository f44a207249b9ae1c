#pragma once

#include "formbind/controls/AutoPopulatedChoices.h"
#include "formbind/controls/BoundEntryControl.h"
#include "formbind/OpeningHandler.h"

#include <QComboBox>

namespace FormBind {

// A list of fixed choices bound to a text column: its value is the selected
// row's text. An empty list can fill itself from the column's distinct values.
// It starts disabled.
// Offered by the module; no window of Vantrel uses it.
class PopupMenu : public QComboBox, public BoundEntryControl, public AutoPopulatedChoices, public OpeningHandler {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* parent = nullptr);

    int SelectedRowIndex() const { return currentIndex(); }
    void setSelectedRowIndex(int index) { setCurrentIndex(index); }
    QString SelectedRowText() const { return currentIndex() < 0 ? QString() : currentText(); }
    // Selects the first row showing `text` (case-insensitive); no such row leaves the selection as it is.
    void SelectRowWithText(const QString& text);

    void Bind(const TableConnections& connections) override;
    bool HasValue() const override { return !SelectedRowText().isEmpty(); }
    QWidget* widget() override { return this; }
    void ShowColumnValue(const DatabaseColumn* value) override;
    ControlValue ReadValue(const std::function<int()>& columnType) const override;
    void Event_Opening() override;

signals:
    // The position of the chosen row, or -1.
    void SelectionChanged(int row);
    void Opening();

private:
    void Event_SelectionChanged(int row);
    void AutoPopulateRows();
};

}  // namespace FormBind
