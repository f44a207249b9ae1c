#pragma once

#include "platform/db/Database.h"

#include <memory>

// A database reached through an ODBC driver, named by a connection string
// without a data source ("Driver=SQLite3;Database=/path/file.sqlite"). Values
// bind to "?" marks. The first operation connects when Connect has not.
class ODBCDatabase : public Database {
public:
    ODBCDatabase() = default;
    explicit ODBCDatabase(QString connectionString) : connectionString_(std::move(connectionString)) {}

    // Read by Connect; changing it does not touch an open connection.
    const QString& ConnectionString() const { return connectionString_; }
    void setConnectionString(const QString& connectionString) { connectionString_ = connectionString; }

    // A failed Connect leaves the database without a connection; the next Connect tries again.
    void Connect() override;
    bool IsConnected() const override { return bool(connection_); }
    void Close() override { connection_.reset(); }

    void ExecuteSQL(const QString& sql, const QVariantList& values = {}) override;
    // As the driver counts; not told where it cannot.
    std::optional<qint64> ExecuteWrite(const QString& sql, const QVariantList& values = {}) override;
    std::unique_ptr<RowSet> SelectSQL(const QString& sql, const QVariantList& values = {}) override;
    std::unique_ptr<PreparedStatement> Prepare(const QString& sql) override;

    // The driver's own transactions: automatic commits stop until the commit or rollback.
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;
    // A transaction is open while automatic commits are off.
    bool InTransaction() override;

    // From the driver's catalog; "schema.table" names a table of that schema. An unknown table has no columns.
    std::unique_ptr<RowSet> TableColumns(const QString& table) override;

    // Quoted with the driver's identifier quote once connected, the SQL standard's '"' before.
    QString QuoteColumn(const QString& name) const override;

    // The driver tells no key of an inserted row: the row is added, and its key is not known.
    std::optional<QVariantList> AddRowReturning(const QString& table, DatabaseRow& row,
                                                const QStringList& keyColumns) override;
    // Nor of an updated one: it is the key written, as given; none when the driver counts no row written.
    std::optional<QVariantList> UpdateRowReturning(const QString& table, const QStringList& columns,
                                                   const QVariantList& values, const QStringList& keyColumns,
                                                   const QVariantList& key) override;
    std::optional<BindCodes> StatementBindCodes() const override;

    // The open connection (an SQLHDBC), opened now when it is not yet.
    void* handle();

private:
    void endTransaction(bool commit);

    QString connectionString_;
    std::shared_ptr<void> connection_;  // kept alive by the row sets still reading from it
    QString quote_ = QStringLiteral("\"");
};
