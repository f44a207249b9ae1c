// Exporting every reading of a large data file into a workbook, against bare sqlite3 and
// bare libxlsxwriter writing the same cells with the same formats in constant-memory mode,
// in the same run, each put on the disk before it is renamed over its target. Each export
// runs in a process of its own, so that its peak memory is its own, into a target of its
// own, and times the export alone; the two take turns, each going first in every other
// round, open the data file alike (read-only, no mutex of SQLite's own) and must write the
// same sheet. The medians and the spread of the rounds are reported.
#include "bench/BenchSupport.h"
#include "bench/TrackingData.h"
#include "platform/CpuState.h"
#include "platform/db/RowSet.h"
#include "reports/ReportDatabase.h"
#include "reports/TrackingWorkbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <xlsxwriter.h>

#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void ourExport(const QString& dataFile, const QString& target) {
    ReportDatabase database(dataFile);
    database.connect();
    const std::unique_ptr<RowSet> rows =
        database.select(buildReportQuery({ReportPeriod::AllIndex, std::nullopt}, QDateTime::currentDateTime()));
    TrackingWorkbook workbook(target, QStringLiteral("Bench"));
    workbook.addReadings(*rows);
    workbook.save();
}

// The amount's text as the export writes it: a whole number in digits, else the shortest exact text.
const char* bareAmount(sqlite3_stmt* row, int column, char* buffer, size_t size) {
    const double number = sqlite3_column_double(row, column);
    const sqlite3_int64 whole = sqlite3_column_int64(row, column);
    const auto end = number == double(whole) ? std::to_chars(buffer, buffer + size - 1, whole)
                                             : std::to_chars(buffer, buffer + size - 1, number, std::chars_format::fixed);
    *end.ptr = '\0';
    return buffer;
}

int bareExport(const char* dataFile, const char* target) {
    // Written beside the target, put on the disk and renamed over it, as ours.
    const std::string part = std::string(target) + ".part";
    sqlite3* db = nullptr;
    sqlite3_open_v2(dataFile, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* row = nullptr;
    // The export's own statement: the same text runs on both sides.
    const QByteArray query =
        buildReportQuery({ReportPeriod::AllIndex, std::nullopt}, QDateTime::currentDateTime()).sql.toUtf8();
    sqlite3_prepare_v2(db, query.constData(), int(query.size()), &row, nullptr);

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(part.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Tracking");
    const double widths[] = {22, 8, 22, 22, 20, 30, 5, 40};
    for (lxw_col_t column = 0; column < 8; ++column) worksheet_set_column(sheet, column, column, widths[column], nullptr);
    lxw_format* header = workbook_add_format(workbook);
    format_set_border(header, LXW_BORDER_THICK);
    format_set_bold(header);
    const char* headers[] = {"Date/Time", "Amount", "Measurement Type", "Activity", "Intensity", "Comment"};
    for (lxw_col_t column = 0; column < 6; ++column) worksheet_write_string(sheet, 0, column, headers[column], header);
    worksheet_write_string(sheet, 0, 7, "Name: Bench", header);
    lxw_format* data = workbook_add_format(workbook);
    format_set_border(data, LXW_BORDER_THIN);

    char amount[64];
    lxw_row_t sheetRow = 1;
    // A clean processor state before the rows, as ours.
    CpuState::clearUpperVectorState();
    for (; sqlite3_step(row) == SQLITE_ROW; ++sheetRow) {
        worksheet_write_string(sheet, sheetRow, 0, reinterpret_cast<const char*>(sqlite3_column_text(row, 1)), data);
        worksheet_write_string(sheet, sheetRow, 1, bareAmount(row, 2, amount, sizeof amount), data);
        for (int column = 3; column <= 6; ++column)
            worksheet_write_string(sheet, sheetRow, lxw_col_t(column - 1),
                                   reinterpret_cast<const char*>(sqlite3_column_text(row, column)), data);
    }
    const lxw_error closed = workbook_close(workbook);
    sqlite3_finalize(row);
    sqlite3_close(db);
    if (closed != LXW_NO_ERROR) return 1;
    const int fd = ::open(part.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    return synced && std::rename(part.c_str(), target) == 0 ? 0 : 1;
}

struct Run {
    double seconds;
    long long peakBytes;
};

// Runs this program once more with `arguments`: the child times the export alone, not its
// own start, and reports it with its own peak memory (VmHWM), which an exec does not carry
// over from here, as "seconds peakbytes".
Run measure(const QString& self, const QStringList& arguments) {
    QProcess child;
    child.start(self, arguments);
    child.waitForFinished(-1);
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw std::runtime_error("the export failed");
    const QList<QByteArray> figures = child.readAllStandardOutput().simplified().split(' ');
    if (figures.size() != 2) throw std::runtime_error("the export's process said no time and memory");
    return {figures[0].toDouble(), figures[1].toLongLong()};
}

// The sheet's XML as written into the workbook.
QByteArray sheetOf(const QString& workbook) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), workbook, QStringLiteral("xl/worksheets/sheet1.xml")});
    if (!unzip.waitForFinished(-1) || unzip.exitCode() != 0) throw std::runtime_error("the workbook cannot be read");
    return unzip.readAllStandardOutput();
}

QString spread(const std::vector<double>& values, int decimals, const char* unit) {
    return bench::medianAndRange(values, decimals) + QLatin1Char(' ') + QLatin1String(unit);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && QByteArray(argv[1]) == "--export") {
        int code = 0;
        QElapsedTimer clock;
        clock.start();
        if (QByteArray(argv[2]) == "bare")
            code = bareExport(argv[3], argv[4]);
        else
            ourExport(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
        const double seconds = clock.nsecsElapsed() / 1e9;
        std::printf("%.6f %lld\n", seconds, bench::peakResidentBytes());
        return code;
    }
    QCoreApplication app(argc, argv);
    const int readings = argc > 1 ? QString(argv[1]).toInt() : 1000000;
    const int rounds = argc > 2 ? QString(argv[2]).toInt() : 5;
    QTemporaryDir folder;
    const QString dataFile = bench::trackingDatabase(readings);

    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> ours, bare, ratios, oursPeak, barePeak;
    for (int round = 0; round < rounds; ++round) {
        const QString bareTarget = QDir(folder.path()).filePath(QStringLiteral("bare-%1.xlsx").arg(round));
        const QString ourTarget = QDir(folder.path()).filePath(QStringLiteral("ours-%1.xlsx").arg(round));
        Run b, o;
        if (round % 2 == 0) {
            b = measure(self, {"--export", "bare", dataFile, bareTarget});
            o = measure(self, {"--export", "ours", dataFile, ourTarget});
        } else {
            o = measure(self, {"--export", "ours", dataFile, ourTarget});
            b = measure(self, {"--export", "bare", dataFile, bareTarget});
        }
        if (sheetOf(bareTarget) != sheetOf(ourTarget)) throw std::runtime_error("the two sides wrote other sheets");
        QFile::remove(bareTarget);
        QFile::remove(ourTarget);
        bare.push_back(b.seconds);
        ours.push_back(o.seconds);
        ratios.push_back(o.seconds / b.seconds);
        barePeak.push_back(b.peakBytes / 1e6);
        oursPeak.push_back(o.peakBytes / 1e6);
    }
    using bench::median;
    bench::printFigure("workbook export, bare sqlite3 + libxlsxwriter, median (range)", spread(bare, 2, "s"));
    bench::printFigure("workbook export, TrackingWorkbook, median (range)", spread(ours, 2, "s"));
    bench::printFigure("workbook export, ratio of each round, median (range)", spread(ratios, 2, "x"));
    bench::printFigure("workbook export, peak memory of the bare export", QString::number(median(barePeak), 'f', 1) + " MB");
    bench::printTarget("workbook export against bare libxlsxwriter", readings, median(ours) / median(bare), 1.2, "x",
                       QString::asprintf("%.2f s against %.2f s", median(ours), median(bare)));
    bench::printTarget("workbook export, peak memory", readings, median(oursPeak), 50, "MB",
                       QString::asprintf("bare %.1f MB", median(barePeak)));
    return 0;
}
