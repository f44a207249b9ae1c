#include "platform/db/SQLiteBackup.h"

#include "platform/db/SQLiteCancel.h"
#include "platform/Exceptions.h"

#include <cerrno>

namespace {

// As long as a connection waits for a lock.
constexpr int kMaxBusySteps = SQLiteHandles::kBusyTimeoutMs / SQLiteBackup::kBusyRetryMs;

// A failed step: a full disk is said in the words of the system, not SQLite's.
[[noreturn]] void failStep(sqlite3* db, int code) {
    if ((code & 0xff) == SQLITE_FULL) throw IOException(qt_error_string(ENOSPC));
    SQLiteHandles::fail(db, code);
}

void execute(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) SQLiteHandles::fail(db);
}

}  // namespace

SQLiteBackup::SQLiteBackup(SQLiteConnection source, const QString& destinationFile)
    : source_(std::move(source)), destination_(SQLiteHandles::open(destinationFile)) {
    // The copy is a new file that is thrown away whole when anything fails, so it needs no
    // journal; it is put on the disk once, after its check, away from the steps.
    execute(destination_.get(), "PRAGMA journal_mode=OFF");
    execute(destination_.get(), "PRAGMA synchronous=OFF");
    backup_ = sqlite3_backup_init(destination_.get(), "main", source_.get(), "main");
    if (!backup_) SQLiteHandles::fail(destination_.get());
}

SQLiteBackup::~SQLiteBackup() {
    if (backup_) sqlite3_backup_finish(backup_);
}

SQLiteBackup::Step SQLiteBackup::copySome(int pages) {
    if (!backup_) return Step::Done;
    // A source locked by another connection answers at once, not after the connection's
    // own wait: the caller tries again a little later and the program goes on meanwhile.
    sqlite3_busy_timeout(source_.get(), 0);
    const int code = sqlite3_backup_step(backup_, pages);
    sqlite3_busy_timeout(source_.get(), SQLiteHandles::kBusyTimeoutMs);
    if (code == SQLITE_OK) {
        busySteps_ = 0;
        return Step::Copying;
    }
    if ((code == SQLITE_BUSY || code == SQLITE_LOCKED) && ++busySteps_ <= kMaxBusySteps) return Step::Busy;
    const int finished = sqlite3_backup_finish(backup_);
    backup_ = nullptr;
    // A lock that outlasted the steps is the source's: the failure names the data file.
    if (code != SQLITE_DONE) failStep(code == SQLITE_BUSY ? source_.get() : nullptr, code);
    if (finished != SQLITE_OK) failStep(destination_.get(), finished);
    return Step::Done;
}

void SQLiteBackup::check(const JobContext& job) {
    sqlite3* db = destination_.get();
    {
        // The flag is looked at every step: the check begins with one long step of the library,
        // and an interrupt that comes before the check starts is forgotten.
        const SQLiteCancel cancel(db, job, 1);
        SQLiteStatement check = SQLiteHandles::prepare(db, QStringLiteral("PRAGMA integrity_check"));
        if (sqlite3_step(check.get()) != SQLITE_ROW) SQLiteHandles::fail(db);
        const QString verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)));
        if (verdict != QLatin1String("ok"))
            throw DatabaseException(SQLITE_CORRUPT, QStringLiteral("The copy failed its integrity check: ") + verdict);
    }
    destination_.reset();
}
