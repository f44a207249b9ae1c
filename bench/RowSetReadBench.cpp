// Reading every column of every reading through RowSet, against bare sqlite3
// loops in the same run (medians of alternating runs). Both bare loops read the same values into the same
// types (integers, doubles and QString texts); the second hands each text out of
// a function, as any reader that returns values must.
#include "bench/BenchSupport.h"
#include "bench/TrackingData.h"
#include "platform/db/SQLiteDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <sqlite3.h>


namespace {

constexpr const char* kQuery = "SELECT * FROM Tracking";

template <typename ReadText>
qint64 bareRead(const QString& file, ReadText readText) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kQuery, -1, &statement, nullptr);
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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 1000000;
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.sqlite");
    bench::copyTrackingDatabase(rows, file);

    qint64 bareSum = 0, returnedSum = 0, rowSetSum = 0;
    std::vector<double> bare, returned, rowSet;
    // The three reads take turns, so that a busy moment of the machine falls on all of them alike.
    for (int round = 0; round < 7; ++round) {
        bare.push_back(bench::secondsOf([&] { bareSum = bareInlineRead(file); }));
        returned.push_back(bench::secondsOf([&] { returnedSum = bareReturnedRead(file); }));
        rowSet.push_back(bench::secondsOf([&] { rowSetSum = rowSetRead(file); }));
    }
    if (bareSum != rowSetSum || returnedSum != rowSetSum) {
        QTextStream(stderr) << "The reads disagree." << Qt::endl;
        return 1;
    }
    const double bareMs = bench::median(bare) * 1000;
    QTextStream(stdout) << "Reading all columns of " << bench::readingsText(rows) << " readings (medians of 7 runs)"
                        << Qt::endl;
    bench::printFigure(QStringLiteral("bare sqlite3 loop"), QString::asprintf("%.1f ms", bareMs));
    bench::printFigure(QStringLiteral("bare loop, texts returned by a function"),
                       QString::asprintf("%.1f ms", bench::median(returned) * 1000));
    bench::printFigure(QStringLiteral("RowSet"), QString::asprintf("%.1f ms", bench::median(rowSet) * 1000));
    bench::printTarget("reading every column through RowSet, against bare", rows, bench::median(rowSet) * 1000 / bareMs,
                       1.3, "x", QString::asprintf("%.1f ms against %.1f ms", bench::median(rowSet) * 1000, bareMs));
    return 0;
}
