#pragma once

#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SQLiteHandles.h"

#include <memory>

class SQLiteBackup;

// A database in an SQLite file. Constructed on a file it is usable at once:
// the first operation opens the file. The file is never created: a missing
// file is an error, not a fresh empty database.
class SQLiteDatabase : public Database {
public:
    SQLiteDatabase() = default;
    explicit SQLiteDatabase(QString file) : file_(std::move(file)) {}

    const QString& DatabaseFile() const { return file_; }
    void setDatabaseFile(const QString& file);
    // A connection made after this only reads: it can neither change nor create the file.
    void setReadOnly(bool readOnly) { access_ = readOnly ? SQLiteHandles::Access::ReadOnly : SQLiteHandles::Access::ReadWrite; }

    // Whether the file reads as a database that holds `table`, asked on a read-only connection
    // of its own that waits for no lock: a missing file, one that is no database and one without
    // the table fail with the engine's DatabaseException. A file another program holds locked
    // passes, since its lock says nothing against it.
    void checkHoldsTable(const QString& table) const;

    void Connect() override;
    bool IsConnected() const override { return bool(connection_); }
    void Close() override { connection_.reset(); }

    void ExecuteSQL(const QString& sql, const QVariantList& values = {}) override;
    // Rows a trigger's RAISE(IGNORE) skipped are not counted.
    std::optional<qint64> ExecuteWrite(const QString& sql, const QVariantList& values = {}) override;
    std::unique_ptr<RowSet> SelectSQL(const QString& sql, const QVariantList& values = {}) override;
    std::unique_ptr<PreparedStatement> Prepare(const QString& sql) override;
    std::unique_ptr<RowSet> TableColumns(const QString& table) override;
    // Generated columns; counted: a table's one key column declared INTEGER, its row id, which a new
    // row that names no value for it is given (not in a table WITHOUT ROWID).
    MadeColumns ColumnsMadeByDatabase(const QString& table) override;
    // Takes the file's write lock at once (waiting while another connection holds it).
    void BeginWriteTransaction() override { ExecuteSQL(QStringLiteral("BEGIN IMMEDIATE")); }
    bool InTransaction() override;

    qint64 LastRowID();
    // A key column other than the one integer key may hold NULL, which IS finds, as it finds any other value.
    QString KeyEquals() const override { return QStringLiteral("IS"); }
    std::optional<BindCodes> StatementBindCodes() const override;
    // SQLite's LIKE escapes only with the character a statement names.
    bool LikeEscapesByDefault() const override { return false; }
    // A file of some size is read on a thread and a connection of its own, which attaches the files
    // this one has attached, so that no search holds the window; a small one, read in a blink, in steps
    // on this connection, as is any while this connection's temp or in-memory database holds anything.
    std::unique_ptr<RowRead> readRows(const QString& sql, const QVariantList& values,
                                      const MakeRowPacker& makePacker) override;
    // The open connection, opened now when it is not yet, or afresh outside a transaction when the
    // file at the path is another than the one it has open: deleted, put back or replaced.
    sqlite3* handle();
    // Starts an online copy of this database into `file` (existing and empty), made in steps
    // while this connection stays in use; the copy keeps the connection alive until it ends.
    std::unique_ptr<SQLiteBackup> backupTo(const QString& file);

private:
    // Whether the open connection may go on: its file is still at the path, and it does not only
    // read a file that may now be written.
    bool fitsFile() const;

    QString file_;
    SQLiteHandles::Access access_ = SQLiteHandles::Access::ReadWrite;
    SQLiteConnection connection_;
};

// Bind type codes: 3 text, 1 integer, 2 double, 101 64-bit integer; any other code binds the value as it is.
class SQLitePreparedStatement : public PreparedStatement {
public:
    enum BindTypes { SQLITE_INTEGER_BIND = 1, SQLITE_DOUBLE_BIND = 2, SQLITE_TEXT_BIND = 3, SQLITE_INT64_BIND = 101 };

    using PreparedStatement::PreparedStatement;
};
