#pragma once

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/OpeningHandler.h"

#include <QLabel>

namespace FormBind {

// A text the user reads, bound to a column; it starts disabled.
// Offered by the module; no window of Vantrel uses it.
class Label : public QLabel, public BoundEntryControl, public OpeningHandler {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr) : QLabel(parent) {}

    // Sets the text and lets the table connection compare it with the row.
    void UpdateText(const QString& text);

    bool HasValue() const override { return !text().isEmpty(); }
    QWidget* widget() override { return this; }
    void ShowColumnValue(const DatabaseColumn* value) override;
    ControlValue ReadValue(const std::function<int()>& columnType) const override;
    void Event_Opening() override;

signals:
    void Opening();
};

}  // namespace FormBind
