#pragma once

#include "platform/db/PostgreSQLHandles.h"
#include "platform/db/ServerDatabase.h"

#include <QHash>

// A database on a PostgreSQL server. Values bind to $1, $2…; text travels as
// UTF-8. Table names are the names in the server's catalog, taken exactly
// (a table created without quotes has a lower-case name), optionally as
// "schema.table"; without a schema the search path decides, which nothing here changes.
class PostgreSQLDatabase : public ServerDatabase {
public:
    PostgreSQLDatabase() : ServerDatabase(5432) {}

    bool IsConnected() const override;

    void ExecuteSQL(const QString& sql, const QVariantList& values = {}) override;
    // A rule that does something else instead leaves the count at 0, as does a trigger that skips the row.
    std::optional<qint64> ExecuteWrite(const QString& sql, const QVariantList& values = {}) override;
    // By UPDATE ... RETURNING, which the server refuses where a rule stands in for the update:
    // there the update is counted, and the key is the one written.
    std::optional<QVariantList> UpdateRowReturning(const QString& table, const QStringList& columns,
                                                   const QVariantList& values, const QStringList& keyColumns,
                                                   const QVariantList& key) override;
    std::unique_ptr<RowSet> SelectSQL(const QString& sql, const QVariantList& values = {}) override;
    std::unique_ptr<PreparedStatement> Prepare(const QString& sql) override;
    bool InTransaction() override;
    // An unknown table has no columns.
    std::unique_ptr<RowSet> TableColumns(const QString& table) override;

    // The value most recently given by a sequence in this session, whatever drew it (a trigger too):
    // a new row's key is read by its insert instead (AddRowReturning).
    qint64 LastValue();
    // Through its text form: LOWER takes no uuid, json, jsonb, xml or other type without a cast to text.
    QString TextOfColumn(const QString& quotedColumn) const override;
    // Every value travels as text, numbers included.
    std::optional<BindCodes> StatementBindCodes() const override;
    // Among the tables and views the search path shows, or those of the schema named.
    TableName SpelledTable(const QString& written) override;
    // Generated columns (GENERATED ALWAYS AS ... STORED); counted ones: identities, and columns whose
    // default draws from a sequence (SERIAL).
    MadeColumns ColumnsMadeByDatabase(const QString& table) override;
    // The "schema.table" name of the table with this OID, as a row set's column reports it.
    QString TableNameOf(Oid table);
    // The open connection, opened now when it is not yet.
    PGconn* handle();

    // "$1", "$2"…
    QString Placeholder(int n) const override;

protected:
    void openConnection() override;
    void dropConnection() override;
    bool hasConnection() const override { return bool(connection_); }
    // A commit that the server turned into a rollback, because a statement in
    // the transaction failed, is an error here rather than silent.
    void commit() override;
    bool settingsAreTransactional() const override { return true; }

private:
    // Does `work` on the connection; a failure that leaves the connection broken is its loss.
    template <typename Work>
    auto onConnection(Work&& work);
    // Runs one statement on the connection.
    PostgreSQLResult run(const QString& sql, const QVariantList& values);
    PostgreSQLConnection connection_;
    QHash<Oid, QString> tableNames_;
};
