#pragma once

#include <QString>
#include <QVariant>
#include <optional>

class Database;

namespace FormBind {

// How a search statement is written and bound on one database, as the database
// itself answers: its placeholders, the bind type code of each column kind and the
// values bound.
struct SearchDialect {
    const Database* database;

    // The n-th placeholder (from 1).
    QString placeholder(int n) const;
    // A column as the statement names it: quoted for the engine.
    QString column(const QString& name) const;
    // What a text column's LIKE term lowers: the quoted column as text the engine's LOWER takes.
    QString textOf(const QString& quotedColumn) const;
    // The bind type code for a column type code; nullopt for a column that is not searched.
    std::optional<int> bindType(int columnType) const;
    // What follows a LIKE term's placeholder: where the engine's LIKE escapes with a character of
    // its own (a backslash), the search names its own one, so that every character typed but "%"
    // and "_" stands for itself.
    QString likeEscapeClause() const;
    // The value a column's comparison or LIKE term binds for the search text.
    QVariant value(int columnType, const QString& searchText) const;
    // The value a number column's range term binds for one of the range's two numbers.
    QVariant rangeValue(int columnType, const QString& part) const;

    // The dialect of a connection, or nullopt for a database that binds no column kind by a code.
    static std::optional<SearchDialect> of(const Database& connection);
};

}  // namespace FormBind
