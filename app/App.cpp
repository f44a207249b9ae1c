/*
 * Implements the application object: it records version data and, on opening, makes sure the
 * user's data folder and database exist, then reads the user's name from the settings file. Each
 * opening step runs through succeeds, which catches a ShownFailure, shows its text in a message
 * box and answers false. Event_Opening then decides, step by step, whether to stop or go on. The
 * name found is kept in myName and, when start-up has set setMainWindowName, passed on to the main
 * window. DeleteOldRecords prunes and compacts the readings database in its own transaction.
 */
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
#include <functional>
#include <system_error>

App::App(int& argc, char** argv) : GuardedApplication(argc, argv) {}

App& App::instance() {
    auto* app = qobject_cast<App*>(QCoreApplication::instance());
    // qobject_cast yields null both when no application object exists and when the running one is
    // another QCoreApplication subclass; either way the caller gets an exception instead of a null
    // reference.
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

// A step of the application's own work failed; the boundary of that work shows the text as it is.
class ShownFailure : public VantrelException {
public:
    using VantrelException::VantrelException;
};

// Runs one step of the opening, the boundary of its failures: a failure is shown, and the
// answer tells whether the step succeeded, so that the opening decides whether it goes on.
bool succeeds(const std::function<void()>& step) {
    // Only ShownFailure is caught here; any other exception leaves the opening and reaches the
    // handlers around it in Startup::Main.
    try {
        step();
        return true;
    } catch (const ShownFailure& failure) {
        ui::services().messageBox(failure.Message());
        return false;
    }
}

void createDataFolder() {
    const QString folder = DataLocation::dataFolder();
    const QString shown = QDir::toNativeSeparators(folder);
    // A file standing in the folder's place gets its own message naming the native path, before
    // create_directories could fail on it with a generic error.
    if (DataLocation::dataFolderTaken())
        throw ShownFailure(QStringLiteral("Error creating folder: A file stands where Vantrel's data folder should be: "
                                          "%1. Vantrel leaves that file as it is: move or rename it, then start "
                                          "Vantrel again. Until then, the commands that need the data are turned off.")
                               .arg(shown));
    std::error_code error;
    // The error_code overload reports failure without throwing and creates missing parent folders
    // as well; a folder that already exists is no error.
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), error);
    if (error)
        throw ShownFailure(QStringLiteral("Error creating folder: The folder %1 cannot be created: %2.")
                               .arg(shown, QString::fromStdString(error.message())));
}

void copyFile(const QString& from, const QString& to) {
    // QFile::copy writes into a temporary file and renames it, so a failed copy
    // never leaves a half-written database behind.
    QFile source(from);
    if (!source.copy(to)) throw ShownFailure(QStringLiteral("Error copying file: ") + source.errorString());
}

QString readSettings(const QString& path) {
    QFile file(path);
    // One lambda builds the failure for both the open and the read, each time with the QFile's
    // current errorString.
    const auto failed = [&] { return ShownFailure(QStringLiteral("Error reading file: ") + file.errorString()); };
    if (!file.open(QIODevice::ReadOnly)) throw failed();
    const QByteArray content = file.readAll();
    // readAll gives no sign of failure in its result, so the file's error state is checked after
    // it.
    if (file.error() != QFileDevice::NoError) throw failed();
    return QString::fromUtf8(content);
}

}  // namespace

void App::Event_Opening() {
    // Without a Documents location no data path can be formed, so the opening stops right after
    // the message.
    const bool resolved = succeeds([] {
        if (DataLocation::documentsFolder().isEmpty())
            throw ShownFailure(QStringLiteral("Error: Unable to resolve file paths."));
    });
    if (!resolved) return;
    const QString dataFile = DataLocation::dataFile();
    const QString dataFolder = DataLocation::dataFolder();
    const QString templateFile = DataLocation::templateFile();
    // Looked up once and used both by the warning below and by the copy step.
    const bool templateExists = QFileInfo(templateFile).isFile();

    // A missing template is told on every start; the opening goes on.
    succeeds([&] {
        if (!templateExists) throw ShownFailure(QStringLiteral("Source database not found!"));
    });

    if (!QFileInfo::exists(dataFile)) {
        // The folder is created only when missing; if that fails, the opening stops and skips both
        // the copy and the settings read.
        if (!QFileInfo(dataFolder).isDir() && !succeeds(createDataFolder)) return;
        succeeds([&] {
            if (!templateExists) throw ShownFailure(QStringLiteral("Source file does not exist."));
            // The copy runs only while the data file is still absent, so an existing database is
            // never overwritten; a failed copy is shown, and the settings are still read.
            if (!QFileInfo::exists(dataFile)) copyFile(templateFile, dataFile);
        });
    }

    const QString settingsFile = DataLocation::settingsFile();
    // Without a settings file, myName keeps its current value and the main window's name is left
    // as it is.
    if (!QFileInfo::exists(settingsFile)) return;
    // A file that cannot be read counts as empty.
    QString content;
    // A failed read shows its message and leaves content empty, which then clears the name.
    succeeds([&] { content = readSettings(settingsFile); });
    if (content.isEmpty()) {
        myName.clear();
        return;
    }
    // The name is the text before the first tab, untrimmed: "abc\tdef" gives "abc", and text with
    // no tab is taken whole, trailing newline included.
    const QString name = content.split(QLatin1Char('\t')).constFirst();
    myName = name;
    // The callback is empty unless start-up set it; then the name is only kept in myName.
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
        if (!db.TryConnect()) throw ShownFailure(QStringLiteral("Could not connect to database"));
        // The delete runs inside a transaction, so a failed delete is rolled back before its
        // failure is shown.
        db.BeginTransaction();
        auto count = db.Prepare(QStringLiteral("SELECT COUNT(*) FROM Readings"))->SelectSQL();
        if (count && !count->AfterLastRow()) {
            try {
                db.Prepare(QStringLiteral("DELETE FROM Readings WHERE DateTime < datetime('now', '-5 year')"))
                    ->ExecuteSQL();
            } catch (const DatabaseException& e) {
                db.RollbackTransaction();
                // Rethrown as ShownFailure so the outer handler shows it with the deletion prefix.
                throw ShownFailure(QStringLiteral("Error deleting records: ") + e.Message());
            }
        }
        // The count result is released before the commit and the VACUUM, because SQLite refuses
        // VACUUM while a statement is still active on the connection.
        count.reset();
        db.CommitTransaction();
        try {
            // VACUUM cannot run inside a transaction, hence after the commit; its failure is only
            // logged and the answer is false, while the deletion stays committed.
            db.ExecuteSQL(QStringLiteral("VACUUM;"));
            return true;
        } catch (const DatabaseException& e) {
            ui.debugLog(QStringLiteral("Database vacuum error: ") + e.Message());
            return false;
        }
    } catch (const ShownFailure& failure) {
        ui.messageBox(failure.Message());
    } catch (const DatabaseException& e) {
        ui.messageBox(QStringLiteral("Database error: ") + e.Message());
    } catch (const IOException& e) {
        ui.messageBox(QStringLiteral("IO error: ") + e.Message());
    }
    return false;
}
