#include "windows/main/DataBackup.h"

#include "platform/db/SQLiteBackup.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"
#include "platform/ReplacingFile.h"
#include "platform/ui/InputBlock.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

std::filesystem::path pathOf(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

}  // namespace

DataBackup::DataBackup(SQLiteDatabase& source, const QString& target, Finished finished)
    : dataFile_(source.DatabaseFile()), finished_(std::move(finished)) {
    copy_ = std::make_unique<ReplacingFile>(target, QStringLiteral("backup file"));
    backup_ = source.backupTo(copy_->path());
    inputBlock_ = std::make_unique<InputBlock>();
    QTimer::singleShot(0, this, &DataBackup::copyStep);
}

DataBackup::~DataBackup() = default;

void DataBackup::copyStep() {
    // Every failure ends the backup, whatever its type: nothing of it escapes into the event loop.
    try {
        switch (backup_->copySome(kPagesPerStep)) {
        case SQLiteBackup::Step::Copying:
            QTimer::singleShot(0, this, &DataBackup::copyStep);
            return;
        case SQLiteBackup::Step::Busy:
            QTimer::singleShot(SQLiteBackup::kBusyRetryMs, this, &DataBackup::copyStep);
            return;
        case SQLiteBackup::Step::Done:
            checkAndSync();
            return;
        }
    } catch (const IOException& e) {
        end(QStringLiteral("The backup file %1 could not be written: %2.")
                .arg(QDir::toNativeSeparators(copy_->target()), e.Message()));
    } catch (...) {
        end(failureMessage(std::current_exception()));
    }
}

void DataBackup::checkAndSync() {
    // The check reads the whole copy: by a job, over the copy's own connection.
    checking_.start(
        [this](const JobContext& job) {
            backup_->check(job);
            copy_->sync();
        },
        [this](const JobEnd<void>& check) { checked(check); });
}

void DataBackup::checked(const JobEnd<void>& check) {
    if (check.failed()) return end(failureMessage(check.failure()));
    try {
        std::error_code error;
        // The backup is exactly as readable as the data file.
        const std::filesystem::file_status data = std::filesystem::status(pathOf(dataFile_), error);
        if (!error) std::filesystem::permissions(pathOf(copy_->path()), data.permissions(), error);
        if (error)
            throw IOException(QStringLiteral("The backup's permissions cannot be set: ") +
                              QString::fromStdString(error.message()));
        copy_->commit();
    } catch (...) {
        return end(failureMessage(std::current_exception()));
    }
    end(QString());
}

void DataBackup::end(const QString& failure) {
    // Made or not, the copy is let go (an unfinished one removed), and input reaches the window
    // again: what is said of the backup waits for the user's answer.
    backup_.reset();
    copy_.reset();
    inputBlock_.reset();
    std::exchange(finished_, {})(failure);
}
