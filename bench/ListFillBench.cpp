// The results list at 100,000 and 1,000,000 readings, as the user waits for it:
// filling it with every reading (the refresh), sorting it by a header click and
// saving an edited reading, each until done with the longest pause of the
// event loop; the fill against a bare loop that does the list's work on the
// same rows and keeps them as the list does (bench/BareListRead.h), run as the
// program's reader runs (a new thread with a clean processor state and a
// connection of its own), and against the sqlite3 shell writing the same
// statement's key and shown columns into /dev/null, the three sides taking turns
// at going first. Then finding a row by its key at 1,000 and at 1,000,000
// readings, and the list's memory against the text it shows. Beside the pauses
// stand those of an event loop that only ticks for as long, under the same load
// (a bare read on another thread where the action keeps one busy): this machine
// stalls now and then by itself, the more the busier it is. Figures are medians
// of several runs.
#include "bench/BareListRead.h"
#include "bench/BenchSupport.h"
#include "bench/ListWindow.h"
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

// The load beside an idle loop as long as a fill or a sort: a bare read of every reading,
// as the program's reader or sort keeps a processor busy meanwhile.
bench::UserWait::Load everyReadingLoad(const QString& file) {
    return [file](const std::atomic<bool>& stop) { bench::bareListLoad(file, kEveryReading, {}, stop); };
}

struct Fill {
    std::vector<double> bare, shell, fill, first, pause, idlePause, ratio;
    std::vector<double> bareCpu, fillCpu;  // processor time of each side, all its threads
    bench::PackedCells lastBare;  // the cells of the last bare read
};

// The three sides take turns at going first: a side that always runs first (or last) would
// meet the machine's caches and the other sides' after-effects differently.
Fill fillAgainstBare(bench::ListWindow& window, const QString& file, int runs) {
    Fill f;
    const std::function<void()> sides[] = {
        [&] {
            double ms = 0;
            const double cpu = bench::processCpuMs();
            f.lastBare = bench::bareListReadOnThread(file, kEveryReading, {}, &ms);
            f.bareCpu.push_back(bench::processCpuMs() - cpu);
            f.bare.push_back(ms);
        },
        [&] { f.shell.push_back(bench::sqliteShellMs(file, kEveryReading)); },
        [&] {
            const double cpu = bench::processCpuMs();
            const bench::UserWait::Result result = window.refresh();
            f.fillCpu.push_back(bench::processCpuMs() - cpu);
            f.fill.push_back(result.doneMs);
            f.first.push_back(result.firstShownMs);
            f.pause.push_back(result.longestPauseMs);
        },
    };
    for (int i = 0; i < runs; ++i) {
        for (int side = 0; side < 3; ++side) sides[(i + side) % 3]();
        f.ratio.push_back(f.fill.back() / f.bare.back());
        f.idlePause.push_back(bench::UserWait::idleLongestPauseMs(f.fill.back(), everyReadingLoad(file)));
        if (f.lastBare.rows != window.list->RowCount()) throw std::runtime_error("the list and the bare read disagree");
    }
    return f;
}

void run(int readings, int runs, double findAtThousand) {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.sqlite");
    bench::copyTrackingDatabase(readings, file);
    bench::ListWindow window(file);
    QTextStream out(stdout);
    out << "The results list with " << bench::readingsText(readings) << " readings (medians of " << runs
        << " runs, their range in brackets)" << Qt::endl;

    const Fill fill = fillAgainstBare(window, file, runs);
    // Both sides made the same texts.
    const bench::PackedCells& bare = fill.lastBare;
    if (bench::packedTextOf(*window.list->rowsModel()) != bare.joinedText())
        throw std::runtime_error("the list shows other texts than the bare read makes");
    const double filledBytes = window.list->rowsModel()->memoryBytes();
    using bench::median;
    using bench::medianAndRange;
    out << "  fill with every reading, ms: first rows " << medianAndRange(fill.first) << ", last row "
        << medianAndRange(fill.fill) << ", bare " << medianAndRange(fill.bare) << ", sqlite3 shell "
        << medianAndRange(fill.shell) << "; longest pause " << medianAndRange(fill.pause)
        << ", idle loop under the same load " << medianAndRange(fill.idlePause) << Qt::endl;

    std::vector<double> sortPauses, sortTimes, sortIdlePauses;
    for (int i = 0; i < runs; ++i) {
        // The same column each time: a second click sorts the other way round, as fully.
        const bench::UserWait::Result sort = window.clickHeader(1);
        sortPauses.push_back(sort.longestPauseMs);
        sortTimes.push_back(sort.doneMs);
        sortIdlePauses.push_back(bench::UserWait::idleLongestPauseMs(sort.doneMs, everyReadingLoad(file)));
    }
    std::vector<double> savePauses, saveIdlePauses;
    for (int i = 0; i < runs; ++i) {
        window.refresh();
        const bench::UserWait::Result save = saveLastRow(window, 1000 + i);
        savePauses.push_back(save.longestPauseMs);
        // The save runs on the window's thread alone: its idle loop has no load beside it.
        saveIdlePauses.push_back(bench::UserWait::idleLongestPauseMs(save.doneMs));
    }
    const double find = findByKeyMicroseconds(window);
    const double editedBytes = window.list->rowsModel()->memoryBytes();
    out << QString::asprintf("  sort by a header click %.1f ms; finding a row by its key %.1f us; list memory "
                             "%.1f MB when filled, %.1f MB after an edit, for %.1f MB of shown text",
                             median(sortTimes), find, filledBytes / 1e6, editedBytes / 1e6, bare.textBytes / 1e6)
        << Qt::endl;

    const auto idle = [](const std::vector<double>& pauses) {
        return QStringLiteral("idle loop %1 ms").arg(median(pauses), 0, 'f', 1);
    };
    bench::printTarget("list fill until the last row, against a bare loop", readings,
                       median(fill.fill) / median(fill.bare), 1.2, "x",
                       QString::asprintf("%.1f ms against %.1f ms", median(fill.fill), median(fill.bare)));
    bench::printFigure(QStringLiteral("  the same, run by run"), QString::asprintf("%.2f–%.2f x",
                       *std::min_element(fill.ratio.begin(), fill.ratio.end()),
                       *std::max_element(fill.ratio.begin(), fill.ratio.end())));
    bench::printFigure(QStringLiteral("  the same in processor time (the window's thread too)"),
                       QString::asprintf("%.2f x: %s ms against %s ms", median(fill.fillCpu) / median(fill.bareCpu),
                                         qPrintable(medianAndRange(fill.fillCpu)),
                                         qPrintable(medianAndRange(fill.bareCpu))));
    bench::printFigure(QStringLiteral("  the same against the sqlite3 shell"),
                       QString::asprintf("%.2f x", median(fill.fill) / median(fill.shell)));
    bench::printTarget("longest event-loop pause, refresh (fill every reading)", readings, median(fill.pause), 50,
                       "ms", idle(fill.idlePause));
    bench::printTarget("longest event-loop pause, sort by a header click", readings, median(sortPauses), 50, "ms",
                       idle(sortIdlePauses));
    bench::printTarget("longest event-loop pause, save the last reading", readings, median(savePauses), 50, "ms",
                       idle(saveIdlePauses));
    bench::printTarget("finding a row by its key, against 1,000 readings", readings, find / findAtThousand, 1.5, "x",
                       QString::asprintf("%.1f us against %.1f us", find, findAtThousand));
    bench::printFigure(QStringLiteral("results list memory against its shown text"),
                       QString::asprintf("%.2f x when filled, %.2f x after an edit", filledBytes / bare.textBytes,
                                         editedBytes / bare.textBytes));
}

// Finding a row by its key in a list of 1,000 readings: the measure of "the same cost".
double findAtThousand() {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.sqlite");
    bench::copyTrackingDatabase(1000, file);
    bench::ListWindow window(file);
    const double find = findByKeyMicroseconds(window);
    QTextStream(stdout) << QString::asprintf("Finding a row by its key among 1,000 readings: %.1f us", find)
                        << Qt::endl;
    return find;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(QString(argv[i]).toInt());
    if (sizes.empty()) sizes = {100000, 1000000};
    const double thousand = findAtThousand();
    for (const int readings : sizes) run(readings, 5, thousand);
    return 0;
}
