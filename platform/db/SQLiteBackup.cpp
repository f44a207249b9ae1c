#include "platform/db/SQLiteBackup.h"

#include "platform/db/SQLiteHandles.h"
#include "platform/Exceptions.h"

SQLiteBackup::SQLiteBackup(sqlite3* destination, sqlite3* source)
    : destination_(destination), backup_(sqlite3_backup_init(destination, "main", source, "main")) {
    if (!backup_) SQLiteHandles::fail(destination);
}

SQLiteBackup::~SQLiteBackup() {
    if (backup_) sqlite3_backup_finish(backup_);
}

void SQLiteBackup::copyAll() {
    constexpr int kWaitMs = 20;
    constexpr int kMaxWaits = 250;  // five seconds, as long as a connection waits for a lock
    int waits = 0;
    int code;
    while ((code = sqlite3_backup_step(backup_, -1)) != SQLITE_DONE) {
        const bool busy = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        if (!busy || ++waits > kMaxWaits) break;
        sqlite3_sleep(kWaitMs);
    }
    const int finished = sqlite3_backup_finish(backup_);
    backup_ = nullptr;
    if (code != SQLITE_DONE) SQLiteHandles::fail(nullptr, code);
    if (finished != SQLITE_OK) SQLiteHandles::fail(destination_, finished);
}
