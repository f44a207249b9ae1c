#pragma once

#include "platform/db/MySQLHandles.h"
#include "platform/db/ServerDatabase.h"

// A database on a MariaDB or MySQL server, reached over TCP. Values bind to
// "?" marks; text travels as utf8mb4. "db.table" names a table of another
// database on the same server.
class MySQLCommunityServer : public ServerDatabase {
public:
    MySQLCommunityServer() : ServerDatabase(3306) {}

    bool IsConnected() const override { return bool(connection_); }

    void ExecuteSQL(const QString& sql, const QVariantList& values = {}) override;
    // The rows an update found, changed or not: the connection asks the server for found rows.
    std::optional<qint64> ExecuteWrite(const QString& sql, const QVariantList& values = {}) override;
    std::unique_ptr<RowSet> SelectSQL(const QString& sql, const QVariantList& values = {}) override;
    std::unique_ptr<PreparedStatement> Prepare(const QString& sql) override;
    // An unknown table has no columns.
    std::unique_ptr<RowSet> TableColumns(const QString& table) override;
    // Among the tables and views of the connection's database, or of the database named.
    TableName SpelledTable(const QString& written) override;
    // Generated columns (VIRTUAL, PERSISTENT, STORED); counted ones: AUTO_INCREMENT, and columns
    // whose default draws from a sequence.
    MadeColumns ColumnsMadeByDatabase(const QString& table) override;
    bool InTransaction() override;

    // `name` quoted whole in backticks, a point in it included.
    QString QuoteColumn(const QString& name) const override;

    // The AUTO_INCREMENT key given by the last INSERT on this connection.
    qint64 LastInsertedRowID();
    // MariaDB from 10.5 on reads the key by the insert itself. Another server tells a key only
    // when each of its columns was given by the row or is the column that the insert's
    // AUTO_INCREMENT value went to. An insert the server warns about fails (refuseWarnings).
    std::optional<QVariantList> AddRowReturning(const QString& table, DatabaseRow& row,
                                                const QStringList& keyColumns) override;
    // The server takes no UPDATE ... RETURNING: the key is the one written, each value of it
    // converted by the server as its column stores it (3.6 into an INT is 4). A trigger that
    // moves the key is not seen. An update the server warns about fails (refuseWarnings).
    std::optional<QVariantList> UpdateRowReturning(const QString& table, const QStringList& columns,
                                                   const QVariantList& values, const QStringList& keyColumns,
                                                   const QVariantList& key) override;
    std::optional<BindCodes> StatementBindCodes() const override;
    // A key as the value it was read from, which the server compares with the column's: a
    // single-precision one as a float (the server compares the column's float with a bound double,
    // which the nearest double of its shortest text never equals), a BIT one, read as its bytes, as
    // the number they hold (the server compares a BIT with a number, never with bytes).
    QVariant BoundKeyValue(const QVariant& value, int columnType) const override;
    // The open connection, opened now when it is not yet.
    MYSQL* handle();

protected:
    void openConnection() override;
    void dropConnection() override { connection_.reset(); }
    bool hasConnection() const override { return bool(connection_); }
    // Whether the server takes INSERT ... RETURNING.
    virtual bool insertReturns();
    // Without a cursor: the server keeps one for a SELECT alone.
    std::unique_ptr<RowSet> SelectWritten(const QString& sql, const QVariantList& values) override;
    // MySQL and MariaDB know no DEFAULT VALUES.
    QString insertOfDefaults(const QString& quotedTable) const override;

private:
    // Does `work` on the connection; a failure that tells of a broken connection is its loss.
    template <typename Work>
    auto onConnection(Work&& work);

    // A write of a row that the server only warns about, outside strict mode, stores a value
    // otherwise than given (a text cut to its column, a number held at its column's bound): it
    // fails here as strict mode would have it fail, its warnings as the message, for the caller's
    // transaction to roll back. A note (a number rounded to its column's scale) is no failure, as
    // in strict mode. Asked right after the write, before another statement clears its warnings.
    void refuseWarnings();
    std::unique_ptr<RowSet> select(const QString& sql, const QVariantList& values, bool cursor);
    // The table's AUTO_INCREMENT column, or an empty text.
    QString autoIncrementColumn(const QString& table);
    // `value` as the server stores it in the table's column: a number in a column of whole numbers
    // or decimals rounded to the column's scale, as a number of that kind; any other as it is.
    QVariant storedAs(const QString& table, const QString& column, const QVariant& value);

    MySQLConnection connection_;
};
