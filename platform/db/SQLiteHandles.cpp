#include "platform/db/SQLiteHandles.h"

#include "platform/db/ValueText.h"
#include "platform/Exceptions.h"
#include "platform/NumberKind.h"

#include <QFileInfo>

#include <optional>

namespace SQLiteHandles {

void requireFile(const QString& file) {
    if (file.isEmpty()) throw DatabaseException(SQLITE_CANTOPEN, QStringLiteral("No database file is set."));
    if (!QFileInfo(file).isFile()) throw DatabaseFileGone(SQLITE_CANTOPEN, file);
}

SQLiteConnection open(const QString& file, Access access) {
    requireFile(file);
    sqlite3* raw = nullptr;
    const int mode = access == Access::ReadWrite && writable(file) ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    // Each connection is used by one thread at a time, so it needs no mutex of its own.
    const int code = sqlite3_open_v2(file.toUtf8().constData(), &raw, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    SQLiteConnection connection(raw, [](sqlite3* db) { sqlite3_close_v2(db); });
    if (code != SQLITE_OK) fail(raw, code);
    sqlite3_extended_result_codes(raw, 1);
    // Another connection (a report, a backup) may hold the file for a moment.
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    return connection;
}

bool writable(const QString& file) {
    // The mode's bits, not the user's access, which says writable to root: a file
    // marked read-only is not written by anyone.
    const QFileDevice::Permissions modeWriteBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const QFileInfo info(file);
    return info.isWritable() && (info.permissions() & modeWriteBits);
}

SQLiteStatement prepare(sqlite3* db, const QString& sql) {
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK) fail(db);
    if (!raw) throw DatabaseException(SQLITE_MISUSE, QStringLiteral("The statement is empty."));
    return SQLiteStatement(raw);
}

void bind(sqlite3* db, sqlite3_stmt* statement, int position, const QVariant& value) {
    int code = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        code = sqlite3_bind_null(statement, position);
    } else {
        switch (numberKindOf(value)) {
        case NumberKind::Whole:
            code = sqlite3_bind_int64(statement, position, value.toLongLong());
            break;
        case NumberKind::Fraction:
            code = sqlite3_bind_double(statement, position, value.toDouble());
            break;
        case NumberKind::None:
            if (value.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = value.toByteArray();
                code = sqlite3_bind_blob64(statement, position, bytes.constData(), sqlite3_uint64(bytes.size()),
                                           SQLITE_TRANSIENT);
            } else {
                const QByteArray text = ValueText::toText(value).toUtf8();
                code = sqlite3_bind_text64(statement, position, text.constData(), sqlite3_uint64(text.size()),
                                           SQLITE_TRANSIENT, SQLITE_UTF8);
            }
            break;
        }
    }
    if (code != SQLITE_OK) fail(db, code);
}

void fail(sqlite3* db) { fail(db, sqlite3_extended_errcode(db)); }

namespace {

// Whether the file can be read but its folder takes no new file (read-only, on a file system
// mounted so, or immutable): the journal a write makes beside the file cannot be made.
bool journalRefused(const QString& file) {
    const QFileInfo folder(QFileInfo(file).absolutePath());
    return QFileInfo(file).isReadable() && folder.isDir() && !folder.isWritable();
}

// What of the file stopped a write, when the engine's code, or the file's folder, tells it.
std::optional<DatabaseFileBlocked::Cause> blockedBy(int code, const QString& file) {
    if (code == SQLITE_READONLY || code == SQLITE_READONLY_DIRECTORY) return DatabaseFileBlocked::Cause::ReadOnly;
    switch (code & 0xff) {
    case SQLITE_CANTOPEN:
        if (journalRefused(file)) return DatabaseFileBlocked::Cause::ReadOnly;
        return std::nullopt;
    case SQLITE_BUSY:  // another connection's lock outlasted the wait
        return DatabaseFileBlocked::Cause::InUse;
    case SQLITE_FULL:
        return DatabaseFileBlocked::Cause::DiskFull;
    default:
        return std::nullopt;
    }
}

}  // namespace

void fail(sqlite3* db, int code) {
    // The engine's words name no file and say nothing of what to do: where the file itself is in
    // the way, the failure says which file and why.
    const QString file = db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString();
    if (!file.isEmpty()) {
        // SQLite's words for a write into a file deleted or replaced while its connection was open.
        if (code == SQLITE_READONLY_DBMOVED) throw DatabaseFileGone(code, file);
        // Overwritten by another file, or its header damaged: every action on it says so and how to
        // put a backup back, not the engine's bare words.
        if ((code & 0xff) == SQLITE_NOTADB) throw DatabaseFileUnreadable(code, file, QString::fromUtf8(sqlite3_errstr(code)));
        if (const std::optional<DatabaseFileBlocked::Cause> cause = blockedBy(code, file))
            throw DatabaseFileBlocked(code, *cause, file);
    }
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw DatabaseException(code, message);
}

}  // namespace SQLiteHandles
