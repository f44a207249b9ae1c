#include "app/App.h"

#include "app/DataLocation.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"
#include "platform/ui/UiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

App::App(int& argc, char** argv) : GuardedApplication(argc, argv) {}

App& App::instance() {
    auto* app = qobject_cast<App*>(QCoreApplication::instance());
    if (!app) throw NilObjectException(QStringLiteral("The application object is not running."));
    return *app;
}

void App::_x_SetVersionData(int major, int minor, int bug, int nonRelease, int stage, const QString& longVersion,
                            const QString& shortVersion, const QString& packageInfo) {
    MajorVersion = major;
    MinorVersion = minor;
    BugVersion = bug;
    NonReleaseVersion = nonRelease;
    StageCode = stage;
    LongVersion = longVersion;
    Version = shortVersion;
    Description = packageInfo;
    setApplicationVersion(shortVersion);
}

namespace {

void createFolder(const QString& folder) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), error);
    if (error) throw IOException(QString::fromStdString(error.message()));
}

void copyFile(const QString& from, const QString& to) {
    // QFile::copy writes into a temporary file and renames it, so a failed copy
    // never leaves a half-written database behind.
    QFile source(from);
    if (!source.copy(to)) throw IOException(source.errorString());
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw IOException(file.errorString());
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) throw IOException(file.errorString());
    return content;
}

}  // namespace

void App::Event_Opening() {
    auto& ui = ui::services();
    if (DataLocation::documentsFolder().isEmpty()) {
        ui.messageBox(QStringLiteral("Error: Unable to resolve file paths."));
        return;
    }
    const QString dataFile = DataLocation::dataFile();
    const QString dataFolder = DataLocation::dataFolder();
    const QString templateFile = DataLocation::templateFile();
    const bool templateExists = QFileInfo(templateFile).isFile();

    if (!templateExists) ui.messageBox(QStringLiteral("Source database not found!"));

    if (!QFileInfo::exists(dataFile)) {
        if (!QFileInfo(dataFolder).isDir()) {
            try {
                createFolder(dataFolder);
            } catch (const IOException& e) {
                ui.messageBox(QStringLiteral("Error creating folder: ") + e.Message());
                return;
            }
        }
        if (templateExists) {
            try {
                if (!QFileInfo::exists(dataFile)) copyFile(templateFile, dataFile);
            } catch (const IOException& e) {
                ui.messageBox(QStringLiteral("Error copying file: ") + e.Message());
            }
        } else {
            ui.messageBox(QStringLiteral("Source file does not exist."));
        }
    }

    const QString settingsFile = DataLocation::settingsFile();
    if (!QFileInfo::exists(settingsFile)) return;
    QString content;
    try {
        content = QString::fromUtf8(readAll(settingsFile));
    } catch (const IOException& e) {
        ui.messageBox(QStringLiteral("Error reading file: ") + e.Message());
    }
    if (content.isEmpty()) {
        myName.clear();
        return;
    }
    const QString name = content.split(QLatin1Char('\t')).constFirst();
    myName = name;
    if (setMainWindowName) setMainWindowName(name);
}

bool App::IsEventImplemented(const QString&) const {
    // App declares no events of its own, so no handler of one can exist.
    return false;
}

bool App::DeleteOldRecords() {
    auto& ui = ui::services();
    try {
        SQLiteDatabase db;
        db.setDatabaseFile(DataLocation::dataFile());
        if (!db.TryConnect()) {
            ui.messageBox(QStringLiteral("Could not connect to database"));
            return false;
        }
        db.BeginTransaction();
        auto count = db.Prepare(QStringLiteral("SELECT COUNT(*) FROM Readings"))->SelectSQL();
        if (count && !count->AfterLastRow()) {
            try {
                db.Prepare(QStringLiteral("DELETE FROM Readings WHERE DateTime < datetime('now', '-5 year')"))
                    ->ExecuteSQL();
            } catch (const DatabaseException& e) {
                db.RollbackTransaction();
                ui.messageBox(QStringLiteral("Error deleting records: ") + e.Message());
                return false;
            }
        }
        count.reset();
        db.CommitTransaction();
        try {
            db.ExecuteSQL(QStringLiteral("VACUUM;"));
            return true;
        } catch (const DatabaseException& e) {
            ui.debugLog(QStringLiteral("Database vacuum error: ") + e.Message());
            return false;
        }
    } catch (const DatabaseException& e) {
        ui.messageBox(QStringLiteral("Database error: ") + e.Message());
    } catch (const IOException& e) {
        ui.messageBox(QStringLiteral("IO error: ") + e.Message());
    }
    return false;
}
