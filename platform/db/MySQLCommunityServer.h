#pragma once

#include "platform/db/MySQLHandles.h"
#include "platform/db/ServerDatabase.h"

// A database on a MariaDB or MySQL server, reached over TCP. Values bind to
// "?" marks; text travels as utf8mb4. "db.table" names a table of another
// database on the same server.
class MySQLCommunityServer : public ServerDatabase {
public:
    MySQLCommunityServer() : ServerDatabase(3306) {}

    // A failed Connect leaves the database without a connection; the next Connect tries again.
    void Connect() override;
    bool IsConnected() const override { return bool(connection_); }
    void Close() override { connection_.reset(); }

    void ExecuteSQL(const QString& sql, const QVariantList& values = {}) override;
    std::unique_ptr<RowSet> SelectSQL(const QString& sql, const QVariantList& values = {}) override;
    std::unique_ptr<PreparedStatement> Prepare(const QString& sql) override;
    // An unknown table has no columns.
    std::unique_ptr<RowSet> TableColumns(const QString& table) override;
    bool InTransaction() override;

    // `name`, with each part of "db.table" quoted.
    QString QuoteIdentifier(const QString& name) const override;

    // The AUTO_INCREMENT key given by the last INSERT on this connection.
    qint64 LastInsertedRowID();
    qint64 LastInsertedKey() override { return LastInsertedRowID(); }
    std::optional<BindCodes> StatementBindCodes() const override;
    // The open connection, opened now when it is not yet.
    MYSQL* handle();

private:
    MySQLConnection connection_;
};
