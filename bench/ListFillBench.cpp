// The results list at 100,000 and 1,000,000 readings, as the user waits for it:
// filling it with every reading (the refresh), sorting it by a header click and
// saving an edited reading, each until done with the longest pause of the
// event loop. The fill is set against a bare loop that does the list's work on
// the same rows and keeps them as the list does (bench/BareListRead.h), run as
// the program's reader runs (a thread of its own with a clean processor state and a
// connection of its own): each side runs in a process of its own, in pairs whose
// order alternates, and the ratio is taken pair by pair (bench/PairedRuns.h).
// Beside each pair stands the sqlite3 shell writing the same statement's key and
// shown columns into /dev/null. Then finding a row by its key at 1,000 and at
// 1,000,000 readings, and the list's memory against the text it shows. Beside
// the pauses stand those of an event loop that only ticks for as long, under the
// same load (a bare read on another thread where the action keeps one busy):
// this machine stalls now and then by itself, the more the busier it is. Figures
// are medians of several runs.
#include "bench/BareListRead.h"
#include "bench/BareListSide.h"
#include "bench/BenchSupport.h"
#include "bench/ListWindow.h"
#include "bench/PairedRuns.h"
#include "bench/SideProcess.h"
#include "bench/TrackingData.h"
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "platform/ui/CompactTableModel.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// Selects the last listed reading and starts editing it with a changed amount.
void editLastRow(bench::ListWindow& window, int amount) {
    window.list->setSelectedRowIndex(window.list->LastRowIndex());
    window.connection->EditRow();
    window.amount->setText(QString::number(amount));
}

// Saving the edit of the last listed reading, right after the list was filled.
bench::UserWait::Result saveLastRow(bench::ListWindow& window, int amount) {
    editLastRow(window, amount);
    bench::UserWait wait;
    return wait.measure([&] {
        QTimer::singleShot(0, window.list, [&] {
            window.connection->EditRow();
            wait.markDone();
        });
    });
}

// The cost of finding the row of the shown reading's key in the list: choosing the
// row being edited again checks, through that search, that it is the same row.
double findByKeyMicroseconds(bench::ListWindow& window) {
    editLastRow(window, 4321);
    std::vector<double> times;
    for (int i = 0; i < 31; ++i)
        times.push_back(bench::secondsOf([&] { window.connection->LoadSelectedRow(); }) * 1e6);
    window.connection->UndoRowChanges();
    return bench::median(times);
}

constexpr const char* kEveryReading = "SELECT * FROM Tracking";
constexpr const char* kFillSide = "fill";
constexpr const char* kFindSide = "find";

// The load beside an idle loop as long as a fill or a sort: a bare read of every reading,
// as the program's reader or sort keeps a processor busy meanwhile.
bench::UserWait::Load everyReadingLoad(const QString& file) {
    return [file](const std::atomic<bool>& stop) { bench::bareListLoad(file, kEveryReading, {}, stop); };
}

// Our side of the fill, in a process of its own: the window, its list filled as it opens,
// refreshed as the user refreshes it (the new rows take the old ones' place), with an idle
// loop as long under the same load after it.
int runFillSide(const QString& file) {
    bench::ListWindow window(file);
    const double cpu = bench::processCpuMs();
    const bench::UserWait::Result result = window.refresh();
    using bench::SideProcess;
    SideProcess::tell("cpu", bench::processCpuMs() - cpu);
    SideProcess::tell("ms", result.doneMs);
    SideProcess::tell("first", result.firstShownMs);
    SideProcess::tell("pause", result.longestPauseMs);
    SideProcess::tell("idle", bench::UserWait::idleLongestPauseMs(result.doneMs, everyReadingLoad(file)));
    SideProcess::tell("rows", window.list->RowCount());
    SideProcess::tell("hash", bench::textHash(bench::packedTextOf(*window.list->rowsModel())));
    return 0;
}

// Our side of finding a row by its key, in a process of its own: a window over `file`, every
// reading listed as it opens.
int runFindSide(const QString& file) {
    bench::ListWindow window(file);
    bench::SideProcess::tell("us", findByKeyMicroseconds(window));
    return 0;
}

struct Fill {
    bench::PairedRuns againstBare, againstShell;
    bench::PairedRuns cpu;  // processor time of each side, all its threads
    std::vector<double> first, pause, idlePause;
    qint64 textBytes = 0;  // the shown cells' texts
};

// The list against the bare loop in pairs, each side in a process of its own. The shell stands
// beside each pair, before it in two rounds and after it in the next two.
Fill fillAgainstBare(const QString& file, int rounds) {
    Fill f;
    for (int round = 0; round < rounds; ++round) {
        const bool shellFirst = round / 2 % 2 == 0;
        double shell = shellFirst ? bench::sqliteShellMs(file, kEveryReading) : 0;
        bench::SideProcess ours;
        bench::BareListRun bare;
        const auto runOurs = [&] { ours = bench::SideProcess::run(kFillSide, {file}); };
        const auto runBare = [&] { bare = bench::bareListReadInProcess(file, kEveryReading); };
        bench::runPairInTurn(round, runOurs, runBare);
        if (!shellFirst) shell = bench::sqliteShellMs(file, kEveryReading);
        // Both sides made byte for byte the same texts.
        if (qint64(ours.number("rows")) != bare.rows || ours.text("hash") != bare.textHash)
            throw std::runtime_error("the list shows other texts than the bare read makes");
        f.againstBare.add(ours.number("ms"), bare.ms);
        f.againstShell.add(ours.number("ms"), shell);
        f.cpu.add(ours.number("cpu"), bare.cpuMs);
        f.first.push_back(ours.number("first"));
        f.pause.push_back(ours.number("pause"));
        f.idlePause.push_back(ours.number("idle"));
        f.textBytes = bare.textBytes;
    }
    return f;
}

void run(int readings, int runs, const QString& thousandFile) {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.sqlite");
    bench::copyTrackingDatabase(readings, file);
    QTextStream out(stdout);
    out << "The results list with " << bench::readingsText(readings) << " readings (medians of " << runs
        << " runs, their range in brackets)" << Qt::endl;

    const Fill fill = fillAgainstBare(file, runs);
    using bench::median;
    using bench::medianAndRange;
    out << "  fill with every reading, ms: first rows " << medianAndRange(fill.first) << ", last row "
        << medianAndRange(fill.againstBare.ours()) << ", bare " << medianAndRange(fill.againstBare.baseline())
        << ", sqlite3 shell " << medianAndRange(fill.againstShell.baseline()) << "; longest pause "
        << medianAndRange(fill.pause) << ", idle loop under the same load " << medianAndRange(fill.idlePause)
        << Qt::endl;

    // Finding a row by its key against the same in a list of 1,000 readings: "the same cost".
    const auto findIn = [](const QString& data) {
        return [data] { return bench::SideProcess::run(kFindSide, {data}).number("us"); };
    };
    const bench::PairedRuns find = bench::runInTurns(runs, findIn(file), findIn(thousandFile));

    bench::ListWindow window(file);
    const double filledBytes = window.list->rowsModel()->memoryBytes();
    std::vector<double> sortPauses, sortWorks, sortTimes, sortIdlePauses;
    for (int i = 0; i < runs; ++i) {
        // The same column each time: a second click sorts the other way round, as fully.
        const bench::UserWait::Result sort = window.clickHeader(1);
        sortPauses.push_back(sort.longestPauseMs);
        sortWorks.push_back(sort.longestPauseWorkMs);
        sortTimes.push_back(sort.firstShownMs);
        sortIdlePauses.push_back(bench::UserWait::idleLongestPauseMs(sort.firstShownMs, everyReadingLoad(file)));
    }
    std::vector<double> savePauses, saveIdlePauses;
    for (int i = 0; i < runs; ++i) {
        window.refresh();
        const bench::UserWait::Result save = saveLastRow(window, 1000 + i);
        savePauses.push_back(save.longestPauseMs);
        // The save runs on the window's thread alone: its idle loop has no load beside it.
        saveIdlePauses.push_back(bench::UserWait::idleLongestPauseMs(save.doneMs));
    }
    const double editedBytes = window.list->rowsModel()->memoryBytes();
    out << QString::asprintf("  sort by a header click until the sorted rows are painted %.1f ms, the window's own "
                             "work in its longest pause %s ms; finding a row by its key %.1f us; list memory "
                             "%.1f MB when filled, %.1f MB after an edit, for %.1f MB of shown text",
                             median(sortTimes), qPrintable(bench::medianAndRange(sortWorks)), median(find.ours()),
                             filledBytes / 1e6, editedBytes / 1e6, fill.textBytes / 1e6)
        << Qt::endl;

    const auto idle = [](const std::vector<double>& pauses) {
        return QStringLiteral("idle loop %1 ms").arg(median(pauses), 0, 'f', 1);
    };
    bench::printRatioTarget("list fill until the last row, against a bare loop", readings, fill.againstBare, 1.2,
                            QString::asprintf("%.1f ms against %.1f ms", median(fill.againstBare.ours()),
                                              median(fill.againstBare.baseline())));
    bench::printFigure(QStringLiteral("  the same in processor time (the window's thread too)"),
                       QString::asprintf("%s: %s ms against %s ms", qPrintable(fill.cpu.ratioText()),
                                         qPrintable(medianAndRange(fill.cpu.ours())),
                                         qPrintable(medianAndRange(fill.cpu.baseline()))));
    bench::printFigure(QStringLiteral("  the same against the sqlite3 shell"), fill.againstShell.ratioText());
    bench::printTarget("longest event-loop pause, refresh (fill every reading)", readings, median(fill.pause), 50,
                       "ms", idle(fill.idlePause));
    bench::printTarget("longest event-loop pause, sort by a header click", readings, median(sortPauses), 50, "ms",
                       idle(sortIdlePauses));
    bench::printTarget("longest event-loop pause, save the last reading", readings, median(savePauses), 50, "ms",
                       idle(saveIdlePauses));
    bench::printRatioTarget("finding a row by its key, against 1,000 readings", readings, find, 1.5,
                            QString::asprintf("%.1f us against %.1f us", median(find.ours()), median(find.baseline())));
    bench::printFigure(QStringLiteral("results list memory against its shown text"),
                       QString::asprintf("%.2f x when filled, %.2f x after an edit", filledBytes / fill.textBytes,
                                         editedBytes / fill.textBytes));
}

}  // namespace

int main(int argc, char** argv) {
    if (bench::SideProcess::isSide(argc, argv, bench::kBareListSide)) return bench::runBareListSide(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (bench::SideProcess::isSide(argc, argv, kFillSide)) return runFillSide(QString::fromUtf8(argv[3]));
    if (bench::SideProcess::isSide(argc, argv, kFindSide)) return runFindSide(QString::fromUtf8(argv[3]));
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(QString(argv[i]).toInt());
    if (sizes.empty()) sizes = {100000, 1000000};
    QTemporaryDir folder;
    const QString thousand = QDir(folder.path()).filePath("thousand.sqlite");
    bench::copyTrackingDatabase(1000, thousand);
    // A fill of 100,000 readings takes some 40 ms, within reach of the machine's own stalls of
    // several: its ratio needs more pairs than a million's to hold from one run to the next.
    for (const int readings : sizes) run(readings, readings <= 100000 ? 15 : 5, thousand);
    return 0;
}
