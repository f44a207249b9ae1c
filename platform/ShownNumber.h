#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// A number as the program shows one in text, read back. The one rule by which a shown
// value is taken for a number: by the list's sort, by the form's number field, and by the
// check that a stored row still holds what the form showed. It reads every text the
// program writes for a number (ValueText): decimal digits with an optional "-", "." and
// fraction digits, and "e" with a signed exponent ("-12.5", "0.0001", "1e+308",
// "9007199254740993"), and the words for the numbers that are not finite, spelled exactly
// so ("Infinity", "-Infinity", "NaN"). Any other text is a word: "inf", "Nan", "+3", " 12",
// "1,5", "12 kg".
//
// A number read keeps views into its text: the text must outlive it.
class ShownNumber {
public:
    static std::optional<ShownNumber> read(QByteArrayView text);
    // The nearest double of a shown number, or nothing for a word.
    static std::optional<double> valueOf(QByteArrayView text);
    static std::optional<double> valueOf(const QString& text) { return valueOf(QByteArrayView(text.toUtf8())); }

    // The nearest double: beyond the range of doubles an infinity, below it a zero.
    double value() const { return value_; }
    bool isNaN() const { return kind_ == Kind::NaN; }
    // Whether no other number has the same value(): at most 15 significant digits within the
    // range of normal doubles, or a word. Two such numbers are equal exactly when their values are.
    bool ownsItsValue() const { return ownsValue_; }

    // The order of two numbers by their exact values, whatever their digits: -Infinity, the
    // finite numbers (0 and -0 alike), Infinity; negative, 0 or positive. NaN has no place in it:
    // compare() takes no NaN.
    static int compare(const ShownNumber& a, const ShownNumber& b);
    // The same number, exactly; NaN is the same as NaN.
    static bool same(const ShownNumber& a, const ShownNumber& b);

private:
    enum class Kind : unsigned char { Finite, Infinite, NaN };

    ShownNumber() = default;
    int compareMagnitudes(const ShownNumber& other) const;

    Kind kind_ = Kind::Finite;
    bool negative_ = false;
    bool ownsValue_ = true;
    double value_ = 0;
    // The significant digits, from the first to the last that is not 0, with the "." among them
    // when the point falls inside them; empty for zero.
    QByteArrayView digits_;
    // Where the first of them stands: 0 for the units, 1 for the tens, -1 for the tenths.
    qint64 leadingPlace_ = 0;
};
