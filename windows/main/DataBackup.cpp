#include "windows/main/DataBackup.h"

#include "platform/db/SQLiteBackup.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"
#include "platform/ReplacingFile.h"

#include <QFile>
#include <QThread>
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
    QTimer::singleShot(0, this, &DataBackup::copyStep);
}

DataBackup::~DataBackup() {
    if (checking_) {
        backup_->interrupt();
        checking_->wait();
    }
    // The copy's connection closes before its file goes.
    backup_.reset();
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
    } catch (const VantrelException& e) {
        fail(e.Message());
    }
}

void DataBackup::checkAndSync() {
    // The check reads the whole copy: on a thread of its own, over the copy's own connection.
    checking_.reset(QThread::create([this] {
        try {
            backup_->check();
            copy_->sync();
        } catch (const VantrelException& e) {
            checkFailure_ = e.Message();
        }
    }));
    connect(checking_.get(), &QThread::finished, this, &DataBackup::complete);
    checking_->start();
}

void DataBackup::complete() {
    // The thread says it finished just before it ends.
    checking_->wait();
    checking_.reset();
    if (!checkFailure_.isEmpty()) return fail(checkFailure_);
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
    finished_(QString());
}

void DataBackup::fail(const QString& reason) {
    backup_.reset();
    copy_.reset();
    finished_(reason);
}
