#pragma once

#include <QString>

// The hidden files that ReplacingFile writes beside its targets, named
// ".<target's name>.part-<8 hex digits>". While its writer lives, each is held by an
// open-file lock on its first byte; a part file that nobody holds and that was made
// before this process started was left by a writer that died mid-write.
namespace PartFiles {

// A new, random name of the pattern for a file that will replace `targetName`.
QString nameFor(const QString& targetName);
bool isPartFileName(const QString& name);

// Marks the open file `fd` as being written until it is closed. Where the file system
// keeps no such locks, no one can ask about them either, and the file is left alone.
void hold(int fd);

// Removes the part files in `folder` that were left by writers who died: only regular
// files of this user with the pattern's names, made before this process started, that
// no open file holds. Never anything else, and never fails: what cannot be checked stays.
void removeLeftovers(const QString& folder);

}  // namespace PartFiles
