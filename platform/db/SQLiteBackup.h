#pragma once

#include "platform/db/SQLiteHandles.h"

#include <QString>

class JobContext;

// SQLite's online backup of an open database into a file of its own, made a few pages
// at a time so that the program goes on between the steps. Writes made meanwhile
// through the source connection reach the copy; a write through another connection
// makes the copy start over. The copy counts as made only once check() passed.
// The backup handle is finished when the object goes, also after a failure.
class SQLiteBackup {
public:
    // Opens `destinationFile` (an existing, empty file) as the copy. Throws DatabaseException.
    SQLiteBackup(SQLiteConnection source, const QString& destinationFile);
    ~SQLiteBackup();
    SQLiteBackup(const SQLiteBackup&) = delete;
    SQLiteBackup& operator=(const SQLiteBackup&) = delete;

    enum class Step {
        Copying,  // more pages to copy
        Busy,     // another connection holds the source for a moment: try again a little later
        Done,     // every page copied
    };
    // Copies up to `pages` more pages, on the thread that uses the source connection. Throws
    // IOException with the cause when the copy's disk is full, DatabaseException on any other
    // failure, DatabaseFileBlocked when the source stays busy for about five seconds of steps
    // tried every kBusyRetryMs.
    Step copySome(int pages);
    static constexpr int kBusyRetryMs = 20;

    // After Done: reads the whole copy through its integrity check and closes it. Touches
    // only the copy's own connection, so it may run as `job`'s work, which stops it at its next
    // step once cancelled. Throws DatabaseException.
    void check(const JobContext& job);

private:
    SQLiteConnection source_;
    SQLiteConnection destination_;
    sqlite3_backup* backup_ = nullptr;
    int busySteps_ = 0;
};
