// Reading every column of every reading through RowSet, against bare sqlite3
// loops in the same run, each read in a process of its own: RowSet and the bare
// loop in pairs whose order alternates, the ratio taken pair by pair
// (bench/PairedRuns.h). Both bare loops read the same values into the same types
// (integers, doubles and QString texts); the second hands each text out of a
// function, as any reader that returns values must. Both sides step from a clean processor
// state (platform/CpuState.h).
#include "bench/BenchSupport.h"
#include "bench/PairedRuns.h"
#include "bench/SideProcess.h"
#include "bench/TrackingData.h"
#include "platform/CpuState.h"
#include "platform/db/SQLiteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {

constexpr const char* kQuery = "SELECT * FROM Tracking";

template <typename ReadText>
qint64 bareRead(const QString& file, ReadText readText) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kQuery, -1, &statement, nullptr);
    // As the row set does after preparing: each side steps from a clean processor state.
    CpuState::clearUpperVectorState();
    qint64 checksum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        checksum += sqlite3_column_int64(statement, 0);
        for (int column : {1, 3, 4, 5, 6}) checksum += readText(statement, column).size();
        checksum += qint64(sqlite3_column_double(statement, 2));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return checksum;
}

QString inlineText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

[[gnu::noinline]] QString returnedText(sqlite3_stmt* statement, int column) { return inlineText(statement, column); }

// The three reads are functions of their own, so that an instruction count
// (scripts/bench.sh runs callgrind) can tell them apart by name.
[[gnu::noinline]] qint64 bareInlineRead(const QString& file) { return bareRead(file, inlineText); }
[[gnu::noinline]] qint64 bareReturnedRead(const QString& file) { return bareRead(file, returnedText); }

[[gnu::noinline]] qint64 rowSetRead(const QString& file) {
    SQLiteDatabase db(file);
    auto rows = db.SelectSQL(kQuery);
    qint64 checksum = 0;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        checksum += rows->ColumnAt(0).IntegerValue();
        for (int column : {1, 3, 4, 5, 6}) checksum += rows->ColumnAt(column).StringValue().size();
        checksum += qint64(rows->ColumnAt(2).DoubleValue());
    }
    return checksum;
}

constexpr const char* kReadSide = "read";

using Read = qint64 (*)(const QString& file);

Read readNamed(const QByteArray& name) {
    if (name == "bare") return bareInlineRead;
    if (name == "returned") return bareReturnedRead;
    return rowSetRead;
}

// One read in a process of its own: its time and what it read.
struct Timed {
    double ms;
    qint64 checksum;
};

Timed readBy(const char* name, const QString& file) {
    const bench::SideProcess side = bench::SideProcess::run(kReadSide, {name, file});
    return {side.number("ms"), qint64(side.number("checksum"))};
}

}  // namespace

int main(int argc, char** argv) {
    // "bare|returned|rowset FILE": one read, its time and checksum.
    if (bench::SideProcess::isSide(argc, argv, kReadSide) && argc == 5) {
        qint64 checksum = 0;
        const double seconds = bench::secondsOf([&] { checksum = readNamed(argv[3])(QString::fromUtf8(argv[4])); });
        bench::SideProcess::tell("ms", seconds * 1000);
        bench::SideProcess::tell("checksum", double(checksum));
        return 0;
    }
    QCoreApplication app(argc, argv);
    // "--once N": each read once in this process, for an instruction count by function (scripts/bench.sh).
    const bool once = argc > 1 && QByteArray(argv[1]) == "--once";
    const int rows = argc > 1 + once ? QString(argv[1 + once]).toInt() : 1000000;
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.sqlite");
    bench::copyTrackingDatabase(rows, file);
    if (once) {
        for (const char* name : {"bare", "returned", "rowset"}) readNamed(name)(file);
        return 0;
    }

    // RowSet and the bare loop in pairs; the bare loop that returns its texts after each pair.
    std::vector<qint64> checksums;
    std::vector<double> returned;
    const auto read = [&](const char* name) {
        const Timed timed = readBy(name, file);
        checksums.push_back(timed.checksum);
        return timed.ms;
    };
    const bench::PairedRuns runs = bench::runInTurns(
        7, [&] { return read("rowset"); }, [&] { return read("bare"); },
        [&] { returned.push_back(read("returned")); });
    if (std::adjacent_find(checksums.begin(), checksums.end(), std::not_equal_to<>()) != checksums.end()) {
        QTextStream(stderr) << "The reads disagree." << Qt::endl;
        return 1;
    }
    using bench::median;
    const double bareMs = median(runs.baseline()), rowSetMs = median(runs.ours());
    QTextStream(stdout) << "Reading all columns of " << bench::readingsText(rows) << " readings (medians of 7 runs)"
                        << Qt::endl;
    bench::printFigure(QStringLiteral("bare sqlite3 loop"), QString::asprintf("%.1f ms", bareMs));
    bench::printFigure(QStringLiteral("bare loop, texts returned by a function"),
                       QString::asprintf("%.1f ms", median(returned)));
    bench::printFigure(QStringLiteral("RowSet"), QString::asprintf("%.1f ms", rowSetMs));
    bench::printRatioTarget("reading every column through RowSet, against bare", rows, runs, 1.3,
                            QString::asprintf("%.1f ms against %.1f ms", rowSetMs, bareMs));
    return 0;
}
