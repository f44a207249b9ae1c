// The backup of a data file of 1,000,000 readings as the user waits for it: the backup the
// main window's command makes, run from the event loop while a timer ticks every
// millisecond; its longest pause beside that of an event loop that only ticks for as long
// while a bare backup of the same file runs on another thread (this machine stalls now and
// then by itself, the more the busier it is). Its whole time against a bare
// sqlite3_backup of the same file that does the same work in one call: every page
// copied into a copy without journal or syncs, the copy's integrity checked and the copy
// put on the disk once on a thread of its own, then renamed over the target. Each backup
// runs in a process of its own, into a fresh target, the two sides in pairs whose order
// alternates (bench/PairedRuns.h); medians.
#include "bench/BenchSupport.h"
#include "bench/PairedRuns.h"
#include "bench/SideProcess.h"
#include "bench/TrackingData.h"
#include "bench/UserWait.h"
#include "platform/db/SQLiteDatabase.h"
#include "windows/main/DataBackup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void check(int code, sqlite3* db) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

void execute(sqlite3* db, const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }

void bareBackup(const QString& dataFile, const QString& target) {
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    sqlite3 *source = nullptr, *copy = nullptr;
    check(sqlite3_open_v2(dataFile.toUtf8().constData(), &source, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          source);
    check(sqlite3_open_v2(part.toUtf8().constData(), &copy,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr),
          copy);
    // The copy as ours makes it: no journal and no syncs while the pages go in.
    execute(copy, "PRAGMA journal_mode=OFF");
    execute(copy, "PRAGMA synchronous=OFF");
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
    if (!backup) throw std::runtime_error(sqlite3_errmsg(copy));
    check(sqlite3_backup_step(backup, -1), copy);
    check(sqlite3_backup_finish(backup), copy);
    // The check, the close of the copy and its one sync on a thread of their own, as ours.
    std::string failure;
    std::thread([&] {
        sqlite3_stmt* integrity = nullptr;
        if (sqlite3_prepare_v2(copy, "PRAGMA integrity_check", -1, &integrity, nullptr) != SQLITE_OK ||
            sqlite3_step(integrity) != SQLITE_ROW)
            failure = sqlite3_errmsg(copy);
        else if (QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(integrity, 0))) != "ok")
            failure = "the bare copy is damaged";
        sqlite3_finalize(integrity);
        sqlite3_close(copy);
        const int fd = ::open(part.toUtf8().constData(), O_RDONLY | O_CLOEXEC);
        if (failure.empty() && (fd < 0 || ::fsync(fd) != 0)) failure = "the bare copy cannot be synced";
        if (fd >= 0) ::close(fd);
    }).join();
    sqlite3_close(source);
    if (!failure.empty()) throw std::runtime_error(failure);
    // The data file's permissions, as ours gives them.
    std::filesystem::permissions(part.toStdString(), std::filesystem::status(dataFile.toStdString()).permissions());
    if (std::rename(part.toUtf8().constData(), target.toUtf8().constData()) != 0)
        throw std::runtime_error("the bare copy cannot be renamed");
}

// The backup of the window's command, from the event loop; returns its wait.
bench::UserWait::Result ourBackup(SQLiteDatabase& data, const QString& target) {
    bench::UserWait wait;
    QString failure;
    std::unique_ptr<DataBackup> backup;
    const bench::UserWait::Result result = wait.measure([&] {
        backup = std::make_unique<DataBackup>(data, target, [&](const QString& reason) {
            failure = reason;
            wait.markDone();
        });
    });
    if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
    return result;
}

constexpr const char* kBackupSide = "backup";

// Our side, in a process of its own: the window's backup from the event loop, then an idle loop
// as long while a bare backup of the same file runs on another thread.
int runOurSide(const QString& dataFile, const QString& target) {
    SQLiteDatabase data(dataFile);
    data.Connect();
    const bench::UserWait::Result result = ourBackup(data, target);
    const QString load = target + QStringLiteral(".load");
    const double idle = bench::UserWait::idleLongestPauseMs(
        result.doneMs, [&](const std::atomic<bool>&) { bareBackup(dataFile, load); });
    QFile::remove(load);
    bench::SideProcess::tell("seconds", result.doneMs / 1000);
    bench::SideProcess::tell("pause", result.longestPauseMs);
    bench::SideProcess::tell("idle", idle);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // "ours|bare DATA TARGET": one backup of DATA into TARGET.
    if (bench::SideProcess::isSide(argc, argv, kBackupSide) && argc == 6) {
        const QString dataFile = QString::fromUtf8(argv[4]), target = QString::fromUtf8(argv[5]);
        if (QByteArray(argv[3]) == "bare") {
            bench::SideProcess::tell("seconds", bench::secondsOf([&] { bareBackup(dataFile, target); }));
            return 0;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return runOurSide(dataFile, target);
    }
    QCoreApplication app(argc, argv);
    const int readings = argc > 1 ? QString(argv[1]).toInt() : 1000000;
    const int rounds = argc > 2 ? QString(argv[2]).toInt() : 5;
    QTemporaryDir folder;
    const QString dataFile = QDir(folder.path()).filePath("data.sqlite");
    bench::copyTrackingDatabase(readings, dataFile);

    // Each backup goes into a fresh target.
    const QString ourTarget = QDir(folder.path()).filePath(QStringLiteral("ours.sqlite"));
    const QString bareTarget = QDir(folder.path()).filePath(QStringLiteral("bare.sqlite"));
    std::vector<double> pauses, idlePauses;
    const bench::PairedRuns runs = bench::runInTurns(
        rounds,
        [&] {
            const bench::SideProcess ours = bench::SideProcess::run(kBackupSide, {"ours", dataFile, ourTarget});
            pauses.push_back(ours.number("pause"));
            idlePauses.push_back(ours.number("idle"));
            return ours.number("seconds");
        },
        [&] { return bench::SideProcess::run(kBackupSide, {"bare", dataFile, bareTarget}).number("seconds"); },
        [&] {
            if (QFileInfo(ourTarget).size() != QFileInfo(bareTarget).size())
                throw std::runtime_error("the two copies differ in size");
            QFile::remove(ourTarget);
            QFile::remove(bareTarget);
        });
    using bench::median;
    QTextStream(stdout) << "The backup of " << bench::readingsText(readings) << " readings ("
                        << QFileInfo(dataFile).size() / 1000000 << " MB; medians of " << rounds << " runs)" << Qt::endl;
    bench::printFigure("backup, bare sqlite3_backup in one call, check and sync",
                       QString::number(median(runs.baseline()), 'f', 2) + " s");
    bench::printFigure("backup from the event loop (the window's command)",
                       QString::number(median(runs.ours()), 'f', 2) + " s");
    bench::printFigure("  against the bare backup, pair by pair", runs.ratioText());
    const double idle = median(idlePauses);
    bench::printTarget("longest event-loop pause, backup (bound: 50 ms or idle + 15)", readings, median(pauses),
                       std::max(50.0, idle + 15), "ms", QString::asprintf("idle loop %.1f ms", idle));
    return 0;
}
