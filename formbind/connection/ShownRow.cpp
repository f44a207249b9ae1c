#include "formbind/connection/ShownRow.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/ValueText.h"
#include "platform/NumberKind.h"

#include <cmath>
#include <optional>

namespace FormBind {

ShownRow::ShownRow(const RowSet& row) {
    if (row.AfterLastRow()) return;
    for (int column = 0; column < row.ColumnCount(); ++column) {
        columns_ << row.ColumnName(column);
        types_ << row.ColumnType(column);
        values_ << row.value(column);
    }
}

namespace {

bool isNull(const QVariant& value) { return !value.isValid() || value.isNull(); }

// A value read as a number: a number of any kind, or a text (or bytes) that is one.
std::optional<double> numberOf(const QVariant& value) {
    if (numberKindOf(value) != NumberKind::None) return value.toDouble();
    bool ok = false;
    const double number = ValueText::toText(value).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

bool sameValue(int columnType, const QVariant& shown, const QVariant& stored) {
    if (isNull(shown) || isNull(stored)) return isNull(shown) == isNull(stored);
    if (shown.typeId() == QMetaType::QByteArray && stored.typeId() == QMetaType::QByteArray)
        return shown.toByteArray() == stored.toByteArray();
    const bool numbers = numberKindOf(shown) != NumberKind::None && numberKindOf(stored) != NumberKind::None;
    if (numbers || ColumnTypes::isNumeric(columnType)) {
        const std::optional<double> a = numberOf(shown), b = numberOf(stored);
        if (a && b) return *a == *b || (std::isnan(*a) && std::isnan(*b));
    }
    return ValueText::toText(shown) == ValueText::toText(stored);
}

}  // namespace

bool ShownRow::sameAs(const RowSet& stored) const {
    if (stored.AfterLastRow()) return false;
    for (int column = 0; column < columns_.size(); ++column) {
        const int index = stored.IndexOfColumn(columns_[column]);
        if (index < 0 || !sameValue(types_[column], values_[column], stored.value(index))) return false;
    }
    return true;
}

}  // namespace FormBind
