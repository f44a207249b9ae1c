#pragma once

#include "formbind/controls/TextField.h"

namespace FormBind {

// A text field for a number.
class NumberField : public TextField {
    Q_OBJECT
public:
    enum NumberTypes { Standard = 0, Currency = 1, Percent = 2, Custom = 3 };

    explicit NumberField(QWidget* parent = nullptr) : TextField(parent) {}

    NumberTypes Type = Standard;

    // The number in the text: its digits, minus signs and the locale's decimal separator, in order.
    double Number() const;

    // A stored number as the field shows it: plain digits with the locale's decimal
    // separator, so that Number reads it back as the same number in every locale.
    static QString TextOfNumber(double number);
};

}  // namespace FormBind
