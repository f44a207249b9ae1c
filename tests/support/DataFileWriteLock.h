#pragma once

#include "platform/db/SQLiteDatabase.h"

#include <QString>
#include <memory>

// Another program in the middle of a write on an SQLite file, until released. Writing holds
// the file's write lock: other writers wait, readers go on. Committing holds it exclusively,
// as a commit under way does: readers wait too.
class DataFileWriteLock {
public:
    enum class Stage { Writing, Committing };

    explicit DataFileWriteLock(const QString& file, Stage stage = Stage::Committing)
        : database_(std::make_unique<SQLiteDatabase>(file)) {
        if (stage == Stage::Writing) {
            database_->ExecuteSQL(QStringLiteral("BEGIN IMMEDIATE"));
            return;
        }
        database_->ExecuteSQL(QStringLiteral("BEGIN EXCLUSIVE"));
        database_->ExecuteSQL(QStringLiteral("UPDATE Tracking SET Comment = Comment"));
    }
    ~DataFileWriteLock() { release(); }
    DataFileWriteLock(const DataFileWriteLock&) = delete;
    DataFileWriteLock& operator=(const DataFileWriteLock&) = delete;

    void release() {
        if (!database_) return;
        database_->ExecuteSQL(QStringLiteral("ROLLBACK"));
        database_.reset();
    }

private:
    std::unique_ptr<SQLiteDatabase> database_;
};
