#pragma once

#include "tests/support/DataFileWriteLock.h"

#include <sqlite3.h>

#include <QString>
#include <memory>
#include <mutex>

// Another program that takes the data file for its commit the moment a connection's write has
// committed, before that connection reads again: the connection's next read finds the file
// locked. Taken once; released when this goes or on release().
class LockAfterCommit {
public:
    LockAfterCommit(sqlite3* watched, QString file) : watched_(watched), file_(std::move(file)) {
        sqlite3_trace_v2(watched_, SQLITE_TRACE_STMT, &LockAfterCommit::statementStarts, this);
    }
    ~LockAfterCommit() {
        sqlite3_trace_v2(watched_, 0, nullptr, nullptr);
        release();
    }
    LockAfterCommit(const LockAfterCommit&) = delete;
    LockAfterCommit& operator=(const LockAfterCommit&) = delete;

    bool taken() const {
        const std::lock_guard<std::mutex> guard(mutex_);
        return taken_;
    }
    void release() {
        const std::lock_guard<std::mutex> guard(mutex_);
        lock_.reset();
    }

private:
    // Runs on the thread that steps the statement, before the statement takes any lock of its own.
    static int statementStarts(unsigned, void* context, void*, void* sqlText) {
        auto* self = static_cast<LockAfterCommit*>(context);
        const QString sql = QString::fromUtf8(static_cast<const char*>(sqlText)).trimmed();
        const std::lock_guard<std::mutex> guard(self->mutex_);
        if (sql.startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)) {
            self->committed_ = true;
        } else if (self->committed_ && !self->taken_ && sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
            self->lock_ = std::make_unique<DataFileWriteLock>(self->file_, DataFileWriteLock::Stage::Committing);
            self->taken_ = true;
        }
        return 0;
    }

    sqlite3* watched_;
    QString file_;
    mutable std::mutex mutex_;
    bool committed_ = false;
    bool taken_ = false;
    std::unique_ptr<DataFileWriteLock> lock_;
};
