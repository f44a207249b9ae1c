/*
 * Reads rows from a libpq result that holds every row in memory, so the row set needs no
 * connection. Column names and type codes come from the result's field descriptions at
 * construction. Each value is decoded on demand for the current row, and source tables are named
 * through the database's callback.
 */
#include "platform/db/PostgreSQLRowSet.h"

#include "platform/db/PostgreSQLTypes.h"
#include "platform/Exceptions.h"

namespace {

QStringList columnNames(const PGresult* result) {
    QStringList names;
    for (int i = 0, count = PQnfields(result); i < count; ++i) names << QString::fromUtf8(PQfname(result, i));
    return names;
}

QVector<int> columnTypes(const PGresult* result) {
    QVector<int> types;
    for (int i = 0, count = PQnfields(result); i < count; ++i) types << PostgreSQLTypes::columnType(PQftype(result, i));
    return types;
}

}  // namespace

PostgreSQLRowSet::PostgreSQLRowSet(RowSaving* database, PostgreSQLResult result, std::function<QString(Oid)> tableNameOf)
    : RowSet(database, columnNames(result.get()), columnTypes(result.get())), tableNameOf_(std::move(tableNameOf)),
      result_(std::move(result)), rowCount_(PQntuples(result_.get())) {}

int PostgreSQLRowSet::current() const {
    // Every value read goes through here, so reading past the last row throws rather than indexing
    // outside the result.
    if (AfterLastRow()) throw DatabaseException(0, QStringLiteral("There is no current row."));
    return row_;
}

QString PostgreSQLRowSet::sourceTable(int index) const {
    // A computed column has no source table, reports InvalidOid, and gets an empty name.
    const Oid table = result_ ? PQftable(result_.get(), index) : InvalidOid;
    return table == InvalidOid ? QString() : tableNameOf_(table);
}

QVariant PostgreSQLRowSet::storedValue(int index) const {
    const int row = current();
    // libpq gives an empty string for NULL, so the null flag is checked first to tell NULL from
    // empty text.
    if (PQgetisnull(result_.get(), row, index)) return QVariant();
    return PostgreSQLTypes::decode(PQftype(result_.get(), index), PQgetvalue(result_.get(), row, index),
                                   PQgetlength(result_.get(), row, index));
}

bool PostgreSQLRowSet::storedIsNull(int index) const { return PQgetisnull(result_.get(), current(), index); }
