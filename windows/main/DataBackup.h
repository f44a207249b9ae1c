#pragma once

#include "windows/main/BackgroundWork.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class InputBlock;
class ReplacingFile;
class SQLiteBackup;
class SQLiteDatabase;

// A backup of the readings database that never destroys data and never stops the window:
// the live database is copied a few pages at a time from the event loop into a new file
// beside the target, the copy is checked and put on the disk on a thread of its own, given
// the data file's permissions, and only then replaces the target in one rename. On any
// failure the target stays as it was and no part-made file is left; so too when the
// backup is destroyed before it ends. Until it ends the user's input goes nowhere.
class DataBackup : public QObject {
public:
    // Called once when the backup ends: with an empty text when it was made, else with the reason.
    using Finished = std::function<void(const QString& failure)>;

    // Starts copying the open database `source` to `target` through the source's own
    // connection: a second connection on the file could not close its descriptor while the
    // first holds a lock. Throws IOException or DatabaseException when it cannot start.
    DataBackup(SQLiteDatabase& source, const QString& target, Finished finished);
    ~DataBackup() override;

    // Pages copied in one turn of the event loop: about a megabyte, a few milliseconds.
    static constexpr int kPagesPerStep = 256;

private:
    void copyStep();
    void checkAndSync();
    void complete(const std::optional<QString>& failure);
    void fail(const QString& reason);
    void end(const QString& failure);

    QString dataFile_;
    std::unique_ptr<ReplacingFile> copy_;
    std::unique_ptr<SQLiteBackup> backup_;
    Finished finished_;
    std::unique_ptr<InputBlock> inputBlock_;  // until the backup ends
    BackgroundWork checking_;  // last: it goes first
};
