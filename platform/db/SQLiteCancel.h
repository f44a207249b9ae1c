#pragma once

#include "platform/BackgroundJob.h"

#include <sqlite3.h>

#include <functional>

// While it lives, the statements of a connection stop at their next step once a job is
// cancelled: a step under way is interrupted, and a progress handler looks at the job's
// flag, since SQLite forgets an interrupt that comes before its statement starts.
class SQLiteCancel {
public:
    // The handler runs every `stepsBetweenLooks` steps of the connection's virtual machine. While
    // the job goes on it calls `between`, when given, whose false stops the statement too.
    SQLiteCancel(sqlite3* connection, const JobContext& job, int stepsBetweenLooks, std::function<bool()> between = {});
    ~SQLiteCancel();
    SQLiteCancel(const SQLiteCancel&) = delete;
    SQLiteCancel& operator=(const SQLiteCancel&) = delete;

private:
    static int look(void* self);

    sqlite3* connection_;
    const JobContext& job_;
    std::function<bool()> between_;
    JobContext::Interrupt interrupt_;
};
