#pragma once

#include "formbind/search/SearchDialect.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

class Database;
class PreparedStatement;

namespace FormBind {

// One searched column, as the table spells it, and its column type code.
struct SearchColumn {
    QString name;
    int type = 0;
};

// One value of the statement, in placeholder order: the dialect's bind type code and the value.
struct SearchBind {
    int typeCode = 0;
    QVariant value;
};

// The search as a statement: the typed text becomes one parameterised SELECT over
// the searched columns. The typed text reaches the database only as bound values;
// the table stands in the statement as the caller names it, qualified and quoted, and
// each column is quoted for the engine. A plain value: building it touches no widget
// and no database.
class SearchQuery {
public:
    SearchQuery(const QString& quotedTable, const QVector<SearchColumn>& columns, const QString& searchText,
                const SearchDialect& dialect);

    // The statement of an empty search text: every row of the table.
    static QString EveryRow(const QString& quotedTable);

    // Whether any searched column can be compared with the text. Without one the search finds no
    // row, and no statement is to be sent: its condition would be empty.
    bool HasTerms() const { return !binds_.isEmpty(); }
    const QString& Statement() const { return statement_; }
    const QVector<SearchBind>& Binds() const { return binds_; }

    // The statement prepared on a connection with every value bound.
    std::unique_ptr<PreparedStatement> PrepareOn(Database& connection) const;

private:
    QString statement_;
    QVector<SearchBind> binds_;
};

}  // namespace FormBind
