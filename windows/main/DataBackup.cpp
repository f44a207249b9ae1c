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

DataBackup::~DataBackup() {
    // The check's thread is then joined as the first member to go; the copy's connection
    // closes after it and before the copy's file goes.
    if (checking_.running()) backup_->interrupt();
}

void DataBackup::copyStep() {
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
        fail(QStringLiteral("The backup file %1 could not be written: %2.")
                 .arg(QDir::toNativeSeparators(copy_->target()), e.Message()));
    } catch (const VantrelException& e) {
        fail(e.Message());
    }
}

void DataBackup::checkAndSync() {
    // The check reads the whole copy: on a thread of its own, over the copy's own connection.
    checking_.run(
        [this]() -> std::optional<QString> {
            try {
                backup_->check();
                copy_->sync();
            } catch (const VantrelException& e) {
                return e.Message();
            }
            return std::nullopt;
        },
        [this](const std::optional<QString>& failure) { complete(failure); });
}

void DataBackup::complete(const std::optional<QString>& failure) {
    if (failure) return fail(*failure);
    try {
        std::error_code error;
        // The backup is exactly as readable as the data file.
        const std::filesystem::file_status data = std::filesystem::status(pathOf(dataFile_), error);
        if (!error) std::filesystem::permissions(pathOf(copy_->path()), data.permissions(), error);
        if (error)
            throw IOException(QStringLiteral("The backup's permissions cannot be set: ") +
                              QString::fromStdString(error.message()));
        copy_->commit();
    } catch (const VantrelException& e) {
        return fail(e.Message());
    }
    end(QString());
}

void DataBackup::fail(const QString& reason) {
    backup_.reset();
    copy_.reset();
    end(reason);
}

void DataBackup::end(const QString& failure) {
    // What is said of the backup waits for the user's answer: input reaches it again.
    inputBlock_.reset();
    finished_(failure);
}
