/*
 * Keeps bound values and type codes by position and converts them through the database into one
 * ordered list each time the statement runs.
 */
#include "platform/db/PreparedStatement.h"

#include "platform/db/Database.h"
#include "platform/Exceptions.h"

void PreparedStatement::BindType(int position, int typeCode) {
    if (position < 0) throw OutOfBoundsException(QStringLiteral("A bind position cannot be negative."));
    types_.insert(position, typeCode);
}

void PreparedStatement::Bind(int position, const QVariant& value) {
    if (position < 0) throw OutOfBoundsException(QStringLiteral("A bind position cannot be negative."));
    values_.insert(position, value);
}

std::unique_ptr<RowSet> PreparedStatement::SelectSQL() { return database_.SelectSQL(sql_, boundValues()); }

void PreparedStatement::ExecuteSQL() { database_.ExecuteSQL(sql_, boundValues()); }

QVariantList PreparedStatement::boundValues() const {
    QVariantList values;
    // The list runs to the highest bound value's position, so a gap, e.g. values at 0 and 2, sends
    // position 1 as an empty QVariant with type -1.
    const int count = values_.isEmpty() ? 0 : values_.lastKey() + 1;
    for (int position = 0; position < count; ++position)
        values << database_.BoundValue(values_.value(position), types_.value(position, -1));
    return values;
}
