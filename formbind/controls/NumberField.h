#pragma once

#include "formbind/OpeningHandler.h"
#include "formbind/controls/TextField.h"

#include <functional>
#include <optional>

namespace FormBind {

// A text field for a number: it filters the keys typed into it, shows its
// number by a display pattern when it is left, and checks the number against
// its range when it loses the focus.
class NumberField : public TextField, public OpeningHandler {
    Q_OBJECT
public:
    enum NumberTypes { Standard = 0, Currency = 1, Percent = 2, Custom = 3 };

    explicit NumberField(QWidget* parent = nullptr) : TextField(parent) {}

    // Design-time settings.
    NumberTypes Type = Standard;
    bool ThousandsSeparator = false;
    qint64 DecimalPlaces = 0;
    // Equal bounds (the defaults) mean no range check.
    double MinimumValue = 0;
    double MaximumValue = 0;
    // The display pattern: set from NumericTypeFormat at opening; a Custom field's own pattern before that.
    QString Format;

    // Events the owner answers; an unset one counts as not implemented.
    std::function<bool(const QString& key)> KeyDown;  // true keeps a key the filter let through out of the text
    std::function<QString(int code)> Error;           // 1 above the maximum, 2 below the minimum; empty shows nothing

    // The number in the text: its digits, minus signs and the locale's decimal separator, in order.
    double Number() const;
    // The display pattern for the type, grouping and decimal places in the current locale.
    QString NumericTypeFormat() const;

    // Whether a typed key is kept out of the text: the number filter, then the owner.
    bool Event_KeyDown(const QString& key);
    void Event_Opening() override;
    // A stored number with every digit it holds, in plain digits with the locale's decimal
    // separator, so that the field reads it back as the same number in every locale.
    void ShowColumnValue(const DatabaseColumn* value) override;
    // The number typed, exactly: a whole number as a 64-bit integer, any other as a double when
    // the double holds every digit typed, else as its text for a decimal column, which is also
    // written the zeros that end a typed fraction. Nothing while the field still holds a stored
    // value that is no finite number: the column keeps it.
    ControlValue ReadValue(const std::function<int()>& columnType) const override;
    // A text that is not one number ("--5", "1.2.3", "2,5": a separator grouping no three digits),
    // or one with more digits than a number holds.
    QString UnstorableValueMessage() const override;

signals:
    void Opening();
    void FocusLost();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool FilterRefuses(const QString& key) const;
    // The characters of the text that make its number: digits, minus signs and the locale's decimal separator.
    QString NumberCharacters() const;
    // The number of the text as plain digits ("-12.5"), or an empty text when it holds none.
    QString PlainNumber() const;
    // The number the field stands for, every digit typed: a percentage as the fraction it shows.
    QString TypedNumber() const;
    // A character that the field's display layout may show beside the number: blanks, the
    // grouping separator, the currency symbol, the percent sign, a literal of its pattern.
    bool IsLaidOutByFormat(QChar c) const;
    bool HoldsStoredValueAsShown() const { return storedAsShown_ && text() == *storedAsShown_; }
    void ApplyFormat();
    void Event_FocusLost();
    void CheckRange();

    // The text shown for a stored value that reads as no finite number (a text, NULL, an infinity).
    std::optional<QString> storedAsShown_;

    // Set while a range message is reported: the focus that the message takes away is no leaving of a field.
    static inline bool reportingRange_ = false;
};

}  // namespace FormBind
