#pragma once

#include <sqlite3.h>

// One run of SQLite's online backup: every page of the source's main database
// copied into the destination's, while the source stays in use. The backup
// handle is finished when the object goes, also after a failure.
class SQLiteBackup {
public:
    // Throws DatabaseException when the backup cannot start.
    SQLiteBackup(sqlite3* destination, sqlite3* source);
    ~SQLiteBackup();
    SQLiteBackup(const SQLiteBackup&) = delete;
    SQLiteBackup& operator=(const SQLiteBackup&) = delete;

    // Copies all pages; waits out a source that is busy for a moment. Throws DatabaseException on failure.
    void copyAll();

private:
    sqlite3* destination_;
    sqlite3_backup* backup_;
};
