#include "formbind/controls/SearchDialect.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/MySQLCommunityServer.h"
#include "platform/db/ODBCDatabase.h"
#include "platform/db/PostgreSQLDatabase.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/db/ValueText.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace FormBind {

namespace {

// Bind type codes by column type code: MySQL's field types, ODBC's SQL data
// types, SQLite's statement codes; PostgreSQL binds every value as text (1).
// Currency (11) binds as a double on each class.
struct Codes {
    int text, small, integer, single, dbl, int64;
};
constexpr Codes kMySQL{254, 2, 3, 4, 5, 8};
constexpr Codes kODBC{1, 5, 4, 6, 8, -5};
constexpr Codes kSQLite{3, 1, 1, 2, 2, 101};
constexpr Codes kPostgreSQL{1, 1, 1, 1, 1, 1};

const Codes& codesOf(SearchDialect::Kind kind) {
    switch (kind) {
    case SearchDialect::MySQL:
        return kMySQL;
    case SearchDialect::ODBC:
        return kODBC;
    case SearchDialect::PostgreSQL:
        return kPostgreSQL;
    default:
        return kSQLite;
    }
}

// The number a text begins with: "12.5" is 12.5, "10..." is 10, "2026-01" is 2026, and a
// text that begins with no number is 0. The search converts whatever was typed, never failing.
double leadingNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

qint64 leadingInteger(const QString& text) {
    bool whole = false;
    const qint64 exact = text.trimmed().toLongLong(&whole);
    if (whole) return exact;
    const double number = std::trunc(leadingNumber(text));
    constexpr double limit = 9.2e18;  // inside the range of a 64-bit integer
    if (number >= limit) return std::numeric_limits<qint64>::max();
    if (number <= -limit) return std::numeric_limits<qint64>::min();
    return qint64(number);
}

QVariant numberOf(int columnType, const QString& text) {
    if (ColumnTypes::isInteger(columnType)) return leadingInteger(text);
    return leadingNumber(text);
}

}  // namespace

QString SearchDialect::placeholder(int n) const {
    return kind == PostgreSQL ? QStringLiteral("$") + QString::number(n) : QStringLiteral("?");
}

std::optional<int> SearchDialect::bindType(int columnType) const {
    const Codes& codes = codesOf(kind);
    switch (columnType) {
    case ColumnTypes::FixedText:
    case ColumnTypes::Text:
    case ColumnTypes::String:
        return codes.text;
    case ColumnTypes::SmallInteger:
        return codes.small;
    case ColumnTypes::Integer:
        return codes.integer;
    case ColumnTypes::Float:
        return codes.single;
    case ColumnTypes::Double:
    case ColumnTypes::Decimal:
    case ColumnTypes::Currency:
        return codes.dbl;
    case ColumnTypes::Int64:
        return codes.int64;
    default:
        return std::nullopt;
    }
}

QVariant SearchDialect::value(int columnType, const QString& searchText) const {
    if (ColumnTypes::isText(columnType)) return searchText + QLatin1Char('%');
    const QVariant number = numberOf(columnType, searchText);
    // PostgreSQL takes every value as text and reads it as the column's type: it gets
    // the number's text, since the typed text itself ("2026-01" over a number
    // column) would make the server refuse the whole search.
    return kind == PostgreSQL ? QVariant(ValueText::toText(number)) : number;
}

QVariant SearchDialect::rangeValue(int columnType, const QString& part) const {
    // The statement classes convert the text by the column's bind type; PostgreSQL
    // reads it by the column's type, and a fraction is no integer there.
    return kind == PostgreSQL ? QVariant(ValueText::toText(numberOf(columnType, part))) : QVariant(part);
}

std::optional<SearchDialect> SearchDialect::of(Database& connection) {
    if (dynamic_cast<MySQLCommunityServer*>(&connection)) return SearchDialect{MySQL};
    if (dynamic_cast<ODBCDatabase*>(&connection)) return SearchDialect{ODBC};
    if (dynamic_cast<PostgreSQLDatabase*>(&connection)) return SearchDialect{PostgreSQL};
    if (dynamic_cast<SQLiteDatabase*>(&connection)) return SearchDialect{SQLite};
    return std::nullopt;
}

}  // namespace FormBind
