#pragma once

#include <sqlite3.h>

#include <QVariant>
#include <memory>

// Owning handles of the sqlite3 C API. A statement keeps its connection alive,
// so a row set outlives a Close of its database safely.
using SQLiteConnection = std::shared_ptr<sqlite3>;

struct SQLiteStatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SQLiteStatement = std::unique_ptr<sqlite3_stmt, SQLiteStatementDeleter>;

namespace SQLiteHandles {

enum class Access { ReadWrite, ReadOnly };

// How long a connection waits for a lock another connection holds.
constexpr int kBusyTimeoutMs = 5000;

// Opens an existing database file; never creates one. ReadWrite opens it only for reading
// when the file's mode grants no write.
SQLiteConnection open(const QString& file, Access access = Access::ReadWrite);
// Whether the file may be written: the process may, and its mode grants write to someone.
bool writable(const QString& file);
// A DatabaseException unless the file is set and exists (DatabaseFileGone when it does not).
void requireFile(const QString& file);
SQLiteStatement prepare(sqlite3* db, const QString& sql);
// Binds a value at a position from 1, by its QVariant type.
void bind(sqlite3* db, sqlite3_stmt* statement, int position, const QVariant& value);
// The engine's error as a DatabaseException; a write into a file that was deleted or replaced meanwhile
// as DatabaseFileGone; another connection's lock that outlasted the wait, a full disk, and a file or
// folder that cannot be written (a journal the folder refuses included) as DatabaseFileBlocked; a file
// that is no database (damaged, or another file in its place) as DatabaseFileUnreadable.
[[noreturn]] void fail(sqlite3* db);
[[noreturn]] void fail(sqlite3* db, int code);

}  // namespace SQLiteHandles
