#pragma once

#include <QString>

// A backup of the readings database that never destroys data: the live
// database is copied page by page into a new file beside the target, the copy
// is checked, and only then does it replace the target in one rename. On any
// failure the target stays as it was and no part-made file is left.
namespace DataBackup {

// Whether both paths name one file (also through links); false when either does not exist.
bool isSameFile(const QString& path, const QString& other);

// Copies the database file `source` to `target`. Throws IOException or DatabaseException
// naming the reason on failure.
void copy(const QString& source, const QString& target);

}  // namespace DataBackup
