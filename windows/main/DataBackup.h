#pragma once

#include "platform/BackgroundJob.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class InputBlock;
class ReplacingFile;
class SQLiteBackup;
class SQLiteDatabase;

// A backup of the readings database that never destroys data and never stops the window:
// the live database is copied a few pages at a time from the event loop into a new file
// beside the target, the copy is checked and put on the disk by a job, given the data
// file's permissions, and only then replaces the target in one rename. On any failure, of
// whatever type, the target stays as it was and no part-made file is left; so too when the
// backup is destroyed before it ends. Until it ends the user's input goes nowhere.
class DataBackup : public QObject {
public:
    // Called once when the backup ends, after the backup let go of the copy and the input came
    // back: with an empty text when it was made, else with the reason.
    using Finished = std::function<void(const QString& failure)>;

    // Starts copying the open database `source` to `target` through the source's own
    // connection: a second connection on the file could not close its descriptor while the
    // first holds a lock. Throws IOException or DatabaseException when it cannot start.
    DataBackup(SQLiteDatabase& source, const QString& target, Finished finished);
    ~DataBackup() override;

    // From the start until the end: while the copy's steps, its check and its rename run.
    bool busy() const { return bool(finished_); }

    // Pages copied in one turn of the event loop: about a megabyte, a few milliseconds.
    static constexpr int kPagesPerStep = 256;

private:
    void copyStep();
    void checkAndSync();
    void checked(const JobEnd<void>& check);
    // Ends the backup: the copy and the input block go first, then `finished_` hears of it.
    void end(const QString& failure);

    QString dataFile_;
    std::unique_ptr<ReplacingFile> copy_;
    std::unique_ptr<SQLiteBackup> backup_;
    Finished finished_;
    std::unique_ptr<InputBlock> inputBlock_;  // until the backup ends
    // Last, so that it goes first: a check under way stops at its next step, before the copy's
    // connection closes and before the copy's file goes.
    BackgroundJob checking_;
};
