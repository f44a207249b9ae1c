#include "formbind/controls/SearchDialect.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/MySQLCommunityServer.h"
#include "platform/db/PostgreSQLDatabase.h"
#include "platform/db/SQLiteDatabase.h"

#include <QVariant>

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
    if (kind == PostgreSQL) return searchText;
    // A text that is no plain number converts to 0, as the search has always done.
    if (ColumnTypes::isInteger(columnType)) return searchText.trimmed().toLongLong();
    return searchText.trimmed().toDouble();
}

std::optional<SearchDialect> SearchDialect::of(Database& connection) {
    if (dynamic_cast<MySQLCommunityServer*>(&connection)) return SearchDialect{MySQL};
    if (dynamic_cast<PostgreSQLDatabase*>(&connection)) return SearchDialect{PostgreSQL};
    if (dynamic_cast<SQLiteDatabase*>(&connection)) return SearchDialect{SQLite};
    return std::nullopt;
}

}  // namespace FormBind
