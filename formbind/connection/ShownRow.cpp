#include "formbind/connection/ShownRow.h"

#include "platform/db/ValueText.h"
#include "platform/NumberKind.h"
#include "platform/ShownNumber.h"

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

// The exact text of a number: a whole number's digits, a real number's shortest text that reads back as it.
QByteArray exactText(const QVariant& number) {
    if (numberKindOf(number) == NumberKind::Fraction) return ValueText::plainNumber(number.toDouble()).toLatin1();
    if (number.typeId() == QMetaType::ULongLong) return QByteArray::number(number.toULongLong());
    return QByteArray::number(number.toLongLong());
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
    if (numberShown && numberStored) return sameNumber(shown, stored);
    if (numberShown || numberStored)
        return spells(ValueText::toText(numberShown ? stored : shown).toUtf8(), numberShown ? shown : stored);
    if (shown.typeId() == QMetaType::QByteArray && stored.typeId() == QMetaType::QByteArray)
        return shown.toByteArray() == stored.toByteArray();
    // Text as text; a text and its bytes are the same.
    return ValueText::toText(shown) == ValueText::toText(stored);
}

}  // namespace

bool ShownRow::sameAs(const RowSet& stored) const {
    return !stored.AfterLastRow() && columnsChangedIn(stored).isEmpty();
}

QStringList ShownRow::columnsChangedIn(const RowSet& stored) const {
    QStringList changed;
    for (int column = 0; column < columns_.size(); ++column) {
        const int index = stored.IndexOfColumn(columns_[column]);
        if (index < 0)
            changed << columns_[column];
        else if (!sameValue(values_[column], stored.value(index)))
            changed << stored.ColumnName(index);
    }
    return changed;
}

}  // namespace FormBind
