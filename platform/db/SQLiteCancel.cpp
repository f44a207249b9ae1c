/*
 * Ties a job's cancellation to an SQLite connection: cancelling interrupts the running step, and a
 * progress handler registered for the object's lifetime polls the job and an optional callback.
 */
#include "platform/db/SQLiteCancel.h"

SQLiteCancel::SQLiteCancel(sqlite3* connection, const JobContext& job, int stepsBetweenLooks,
                           std::function<bool()> between)
    : connection_(connection),
      job_(job),
      between_(std::move(between)),
      interrupt_(job.onCancel([connection] { sqlite3_interrupt(connection); })) {
    sqlite3_progress_handler(connection_, stepsBetweenLooks, &SQLiteCancel::look, this);
}

SQLiteCancel::~SQLiteCancel() { sqlite3_progress_handler(connection_, 0, nullptr, nullptr); }

int SQLiteCancel::look(void* self) {
    const auto* cancel = static_cast<SQLiteCancel*>(self);
    // A nonzero return makes SQLite abandon the statement.
    if (cancel->job_.cancelled()) return 1;
    return cancel->between_ && !cancel->between_() ? 1 : 0;
}
