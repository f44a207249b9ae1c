#pragma once

#include <QString>

class SQLiteDatabase;

// A backup of the readings database that never destroys data: the live
// database is copied page by page into a new file beside the target, the copy
// is checked and given the data file's permissions, and only then does it
// replace the target in one rename. On any failure the target stays as it was
// and no part-made file is left.
namespace DataBackup {

// Copies the open database `source` to `target` through its own connection: a second
// connection on the file could not close its descriptor while the first holds a lock.
// Throws IOException or DatabaseException naming the reason on failure.
void copy(SQLiteDatabase& source, const QString& target);

}  // namespace DataBackup
