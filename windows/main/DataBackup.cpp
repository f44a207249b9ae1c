#include "windows/main/DataBackup.h"

#include "platform/db/SQLiteBackup.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/db/SQLiteHandles.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace DataBackup {

namespace {

std::filesystem::path pathOf(const QString& path) { return std::filesystem::path(path.toStdString()); }

// The copy's file and the journal SQLite may leave beside it; removed unless the copy was kept.
class PartMadeCopy {
public:
    explicit PartMadeCopy(const QString& target)
        : file_(QDir(QFileInfo(target).absolutePath()).filePath(QStringLiteral(".Vantrel-backup-XXXXXX"))) {
        if (!file_.open())
            throw IOException(QStringLiteral("The backup file cannot be created in ") +
                              QFileInfo(target).absolutePath() + QStringLiteral(": ") + file_.errorString());
        file_.close();
    }
    ~PartMadeCopy() {
        if (!kept_) QFile::remove(file_.fileName() + QStringLiteral("-journal"));
    }
    QString path() const { return file_.fileName(); }
    void keep() {
        kept_ = true;
        file_.setAutoRemove(false);
    }

private:
    QTemporaryFile file_;
    bool kept_ = false;
};

void checkIntegrity(sqlite3* db) {
    SQLiteStatement check = SQLiteHandles::prepare(db, QStringLiteral("PRAGMA integrity_check"));
    if (sqlite3_step(check.get()) != SQLITE_ROW) SQLiteHandles::fail(db);
    const QString verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)));
    if (verdict != QLatin1String("ok"))
        throw DatabaseException(SQLITE_CORRUPT, QStringLiteral("The copy failed its integrity check: ") + verdict);
}

}  // namespace

bool isSameFile(const QString& path, const QString& other) {
    std::error_code error;
    return std::filesystem::equivalent(pathOf(path), pathOf(other), error) && !error;
}

void copy(SQLiteDatabase& source, const QString& target) {
    // The open connection would still read a data file that was removed meanwhile.
    SQLiteHandles::requireFile(source.DatabaseFile());
    PartMadeCopy copy(target);
    {
        SQLiteConnection to = SQLiteHandles::open(copy.path());
        SQLiteBackup(to.get(), source.handle()).copyAll();
        checkIntegrity(to.get());
    }
    std::error_code error;
    // The temporary file was made private; the backup is as readable as the data file.
    std::filesystem::permissions(pathOf(copy.path()), std::filesystem::status(pathOf(source.DatabaseFile())).permissions(),
                                 error);
    if (error)
        throw IOException(QStringLiteral("The backup's permissions cannot be set: ") +
                          QString::fromStdString(error.message()));
    std::filesystem::rename(pathOf(copy.path()), pathOf(target), error);
    if (error)
        throw IOException(QStringLiteral("The backup cannot replace ") + target + QStringLiteral(": ") +
                          QString::fromStdString(error.message()));
    copy.keep();
}

}  // namespace DataBackup
