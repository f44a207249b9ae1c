// Exporting every reading of a large data file into a workbook, against bare sqlite3 and
// bare libxlsxwriter writing the same cells with the same formats in constant-memory mode,
// in the same run, each put on the disk before it is renamed over its target. Each export
// runs in a process of its own, so that its peak memory is its own, into a target of its
// own, and times the export alone; the two take turns in pairs, each going first in every
// other pair, open the data file alike (read-only, no mutex of SQLite's own) and must write
// the same sheet. The ratio is taken pair by pair (bench/PairedRuns.h); the medians and the
// spread are reported.
#include "bench/BenchSupport.h"
#include "bench/PairedRuns.h"
#include "bench/SideProcess.h"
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
#include <cmath>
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

// The amount's text as the export writes it: a whole number in digits, else the shortest exact
// text (std::to_chars), read with one call.
const char* bareAmount(sqlite3_stmt* row, int column, char (&buffer)[32]) {
    const double number = sqlite3_column_double(row, column);
    const auto end = number == std::trunc(number) && std::fabs(number) < 9e18
                         ? std::to_chars(buffer, buffer + sizeof buffer - 1, static_cast<long long>(number))
                         : std::to_chars(buffer, buffer + sizeof buffer - 1, number, std::chars_format::fixed);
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

    char amount[32];
    lxw_row_t sheetRow = 1;
    // A clean processor state before the rows, as ours.
    CpuState::clearUpperVectorState();
    for (; sqlite3_step(row) == SQLITE_ROW; ++sheetRow) {
        worksheet_write_string(sheet, sheetRow, 0, reinterpret_cast<const char*>(sqlite3_column_text(row, 1)), data);
        worksheet_write_string(sheet, sheetRow, 1, bareAmount(row, 2, amount), data);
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

constexpr const char* kExportSide = "export";

struct Run {
    double seconds;
    double peakMB;
};

// One export by `side` ("ours" or "bare") in a process of its own: it times the export alone,
// not its own start, and tells it with its own peak memory (VmHWM), which an exec does not
// carry over from here.
Run exportBy(const char* side, const QString& dataFile, const QString& target) {
    const bench::SideProcess exported = bench::SideProcess::run(kExportSide, {side, dataFile, target});
    return {exported.number("seconds"), exported.number("peak") / 1e6};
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
    if (bench::SideProcess::isSide(argc, argv, kExportSide) && argc == 6) {
        int code = 0;
        QElapsedTimer clock;
        clock.start();
        if (QByteArray(argv[3]) == "bare")
            code = bareExport(argv[4], argv[5]);
        else
            ourExport(QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]));
        bench::SideProcess::tell("seconds", clock.nsecsElapsed() / 1e9);
        bench::SideProcess::tell("peak", double(bench::peakResidentBytes()));
        return code;
    }
    QCoreApplication app(argc, argv);
    const int readings = argc > 1 ? QString(argv[1]).toInt() : 1000000;
    const int rounds = argc > 2 ? QString(argv[2]).toInt() : 5;
    QTemporaryDir folder;
    const QString dataFile = bench::trackingDatabase(readings);

    // Each export writes a target where none stands; the two sheets of a pair must agree.
    const QString ourTarget = QDir(folder.path()).filePath(QStringLiteral("ours.xlsx"));
    const QString bareTarget = QDir(folder.path()).filePath(QStringLiteral("bare.xlsx"));
    std::vector<double> oursPeak, barePeak;
    const auto side = [&](const char* name, const QString& target, std::vector<double>& peaks) {
        return [&, name] {
            const Run run = exportBy(name, dataFile, target);
            peaks.push_back(run.peakMB);
            return run.seconds;
        };
    };
    const bench::PairedRuns runs = bench::runInTurns(
        rounds, side("ours", ourTarget, oursPeak), side("bare", bareTarget, barePeak), [&] {
            if (sheetOf(bareTarget) != sheetOf(ourTarget)) throw std::runtime_error("the two sides wrote other sheets");
            QFile::remove(bareTarget);
            QFile::remove(ourTarget);
        });

    using bench::median;
    const double ours = median(runs.ours()), bare = median(runs.baseline());
    bench::printFigure("workbook export, bare sqlite3 + libxlsxwriter, median (range)", spread(runs.baseline(), 2, "s"));
    bench::printFigure("workbook export, TrackingWorkbook, median (range)", spread(runs.ours(), 2, "s"));
    bench::printFigure("workbook export, peak memory of the bare export", QString::number(median(barePeak), 'f', 1) + " MB");
    bench::printRatioTarget("workbook export against bare libxlsxwriter", readings, runs, 1.2,
                            QString::asprintf("%.2f s against %.2f s", ours, bare));
    bench::printTarget("workbook export, peak memory", readings, median(oursPeak), 50, "MB",
                       QString::asprintf("bare %.1f MB", median(barePeak)));
    return 0;
}
