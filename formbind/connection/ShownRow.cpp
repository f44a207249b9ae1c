#include "formbind/connection/ShownRow.h"

#include "platform/db/ValueText.h"
#include "platform/NumberKind.h"
#include "platform/ShownNumber.h"

#include <cmath>

namespace FormBind {

ShownRow::ShownRow(const RowSet& row) {
    if (row.AfterLastRow()) return;
    for (int column = 0; column < row.ColumnCount(); ++column) {
        columns_ << row.ColumnName(column);
        values_ << row.value(column);
    }
}

namespace {

bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

// A whole number of any width and sign, exactly.
struct Whole {
    bool negative;
    quint64 magnitude;
    bool operator==(const Whole&) const = default;
};

Whole wholeOf(const QVariant& value) {
    if (value.typeId() == QMetaType::ULongLong) return {false, value.toULongLong()};
    const qint64 whole = value.toLongLong();
    return {whole < 0, whole < 0 ? 0 - quint64(whole) : quint64(whole)};
}

// A whole number and a real one: the same when the real one is that whole number exactly.
bool isWhole(double real, const Whole& whole) {
    if (!std::isfinite(real) || real != std::trunc(real) || std::fabs(real) >= 18446744073709551616.0) return false;
    return Whole{real < 0, quint64(std::fabs(real))} == whole;  // -0 is 0
}

// Numbers by their own types: whole numbers exactly, real numbers bit for bit (0 and -0 alike,
// NaN as NaN), and a whole against a real one by the real one's exact value.
bool sameNumbers(const QVariant& a, const QVariant& b) {
    const bool wholeA = numberKindOf(a) == NumberKind::Whole, wholeB = numberKindOf(b) == NumberKind::Whole;
    if (wholeA && wholeB) return wholeOf(a) == wholeOf(b);
    if (wholeA || wholeB) return isWhole((wholeA ? b : a).toDouble(), wholeOf(wholeA ? a : b));
    const double x = a.toDouble(), y = b.toDouble();
    return x == y || (std::isnan(x) && std::isnan(y));
}

// The exact text of a number: a whole number's digits, a real number's shortest text that reads back as it.
QByteArray exactText(const QVariant& number) {
    if (numberKindOf(number) == NumberKind::Fraction) return ValueText::plainNumber(number.toDouble()).toLatin1();
    const Whole whole = wholeOf(number);
    return (whole.negative ? QByteArray("-") : QByteArray()) + QByteArray::number(whole.magnitude);
}

// A number and a text (or bytes): the same when the text is that number as the program shows one.
bool spells(const QByteArray& text, const QVariant& number) {
    const QByteArray digits = exactText(number);
    const std::optional<ShownNumber> a = ShownNumber::read(digits), b = ShownNumber::read(text);
    return a && b && ShownNumber::same(*a, *b);
}

bool sameValue(const QVariant& shown, const QVariant& stored) {
    if (isNull(shown) || isNull(stored)) return isNull(shown) == isNull(stored);
    const bool numberShown = numberKindOf(shown) != NumberKind::None;
    const bool numberStored = numberKindOf(stored) != NumberKind::None;
    if (numberShown && numberStored) return sameNumbers(shown, stored);
    if (numberShown || numberStored)
        return spells(ValueText::toText(numberShown ? stored : shown).toUtf8(), numberShown ? shown : stored);
    if (shown.typeId() == QMetaType::QByteArray && stored.typeId() == QMetaType::QByteArray)
        return shown.toByteArray() == stored.toByteArray();
    // Text as text; a text and its bytes are the same.
    return ValueText::toText(shown) == ValueText::toText(stored);
}

}  // namespace

bool ShownRow::sameAs(const RowSet& stored) const {
    if (stored.AfterLastRow()) return false;
    for (int column = 0; column < columns_.size(); ++column) {
        const int index = stored.IndexOfColumn(columns_[column]);
        if (index < 0 || !sameValue(values_[column], stored.value(index))) return false;
    }
    return true;
}

}  // namespace FormBind
