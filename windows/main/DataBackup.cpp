#include "windows/main/DataBackup.h"

#include "platform/db/SQLiteBackup.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/db/SQLiteHandles.h"
#include "platform/Exceptions.h"
#include "platform/ReplacingFile.h"

#include <QFile>
#include <QScopeGuard>

#include <filesystem>
#include <system_error>

namespace DataBackup {

namespace {

std::filesystem::path pathOf(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

void checkIntegrity(sqlite3* db) {
    SQLiteStatement check = SQLiteHandles::prepare(db, QStringLiteral("PRAGMA integrity_check"));
    if (sqlite3_step(check.get()) != SQLITE_ROW) SQLiteHandles::fail(db);
    const QString verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)));
    if (verdict != QLatin1String("ok"))
        throw DatabaseException(SQLITE_CORRUPT, QStringLiteral("The copy failed its integrity check: ") + verdict);
}

}  // namespace

void copy(SQLiteDatabase& source, const QString& target) {
    // The open connection would still read a data file that was removed meanwhile.
    SQLiteHandles::requireFile(source.DatabaseFile());
    ReplacingFile copy(target, QStringLiteral("backup file"));
    // The journal SQLite may leave beside a copy that failed half-way goes with it.
    const auto removeJournal = qScopeGuard([&] { QFile::remove(copy.path() + QStringLiteral("-journal")); });
    {
        SQLiteConnection to = SQLiteHandles::open(copy.path());
        SQLiteBackup(to.get(), source.handle()).copyAll();
        checkIntegrity(to.get());
    }
    std::error_code error;
    // The backup is exactly as readable as the data file.
    std::filesystem::permissions(pathOf(copy.path()), std::filesystem::status(pathOf(source.DatabaseFile())).permissions(),
                                 error);
    if (error)
        throw IOException(QStringLiteral("The backup's permissions cannot be set: ") +
                          QString::fromStdString(error.message()));
    copy.commit();
}

}  // namespace DataBackup
