#pragma once

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/OpeningHandler.h"

#include <QCheckBox>

namespace FormBind {

// A check box bound to a column holding 1 when ticked and 0 when not; it starts disabled.
// Offered by the module; no window of Vantrel uses it.
class CheckBox : public QCheckBox, public BoundEntryControl, public OpeningHandler {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr);

    bool Value() const { return isChecked(); }
    void setValue(bool value) { setChecked(value); }

    bool HasValue() const override { return isChecked(); }
    QWidget* widget() override { return this; }
    void ShowColumnValue(const DatabaseColumn* value) override;
    ControlValue ReadValue(const std::function<int()>& columnType) const override;
    void Event_Opening() override;

signals:
    void ValueChanged();
    void Opening();

private:
    void Event_ValueChanged();
};

}  // namespace FormBind
