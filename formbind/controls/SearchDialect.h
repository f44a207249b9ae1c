#pragma once

#include <QString>
#include <optional>

class Database;

namespace FormBind {

// How a search statement is written and bound on one class of database: its
// placeholders and the bind type code of each column kind.
struct SearchDialect {
    enum Kind { MySQL, ODBC, PostgreSQL, SQLite };
    Kind kind;

    // The n-th placeholder (from 1).
    QString placeholder(int n) const;
    // The bind type code for a column type code; nullopt for a column that is not searched.
    std::optional<int> bindType(int columnType) const;
    // The value bound for a column from the search text (PostgreSQL binds every value as text).
    QVariant value(int columnType, const QString& searchText) const;

    // The dialect of a connection, or nullopt for a class that search does not know.
    static std::optional<SearchDialect> of(Database& connection);
};

}  // namespace FormBind
