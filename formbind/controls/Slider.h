#pragma once

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/OpeningHandler.h"

#include <QSlider>

namespace FormBind {

// A slider bound to an integer column; it starts disabled.
// Offered by the module; no window of Vantrel uses it.
class Slider : public QSlider, public BoundEntryControl, public OpeningHandler {
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);

    int Value() const { return value(); }
    int MinimumValue() const { return minimum(); }

    bool HasValue() const override { return value() > minimum(); }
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
