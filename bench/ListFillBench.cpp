// The results list at 100,000 and 1,000,000 readings, as the user waits for it:
// filling it with every reading (the refresh), sorting it by a header click and
// saving an edited reading, each until done with the longest pause of the
// event loop; the fill against a bare loop that does the list's work on the
// same rows (bench/BareListRead.h), run as the program's reader runs (a new thread
// with a clean processor state and a connection of its own), and against the
// sqlite3 shell running the same statement into /dev/null, in the same run. Then finding a row by its
// key at 1,000 and at 1,000,000 readings, and the list's memory against the
// text it shows. Beside the pauses stand those of an event loop that only ticks
// for as long: this machine stalls now and then by itself. Figures are medians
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

struct Fill {
    double bare, shell, fill, firstShown, pause, idlePause;
    bench::PackedCells lastBare;  // the cells of the last bare read
};

Fill fillAgainstBare(bench::ListWindow& window, const QString& file, int runs) {
    constexpr const char* kEveryReading = "SELECT * FROM Tracking";
    std::vector<double> bare, shell, fill, first, pause, idlePause;
    bench::PackedCells cells;
    for (int i = 0; i < runs; ++i) {
        double bareMs = 0;
        cells = bench::bareListReadOnThread(file, kEveryReading, {}, &bareMs);
        bare.push_back(bareMs);
        shell.push_back(bench::sqliteShellMs(file, kEveryReading));
        const bench::UserWait::Result result = window.refresh();
        fill.push_back(result.doneMs);
        first.push_back(result.firstShownMs);
        pause.push_back(result.longestPauseMs);
        idlePause.push_back(bench::UserWait::idleLongestPauseMs(result.doneMs));
        if (cells.rows != window.list->RowCount()) throw std::runtime_error("the list and the bare read disagree");
    }
    return {bench::median(bare),  bench::median(shell),     bench::median(fill), bench::median(first),
            bench::median(pause), bench::median(idlePause), std::move(cells)};
}

void run(int readings, int runs, double findAtThousand) {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.sqlite");
    bench::copyTrackingDatabase(readings, file);
    bench::ListWindow window(file);
    QTextStream out(stdout);
    out << "The results list with " << bench::readingsText(readings) << " readings (medians of " << runs << " runs)"
        << Qt::endl;

    const Fill fill = fillAgainstBare(window, file, runs);
    // Both sides made the same texts.
    const bench::PackedCells& bare = fill.lastBare;
    if (bench::packedCellsOf(*window.list->rowsModel()).text != bare.text)
        throw std::runtime_error("the list shows other texts than the bare read makes");
    const double filledBytes = window.list->rowsModel()->memoryBytes();
    out << QString::asprintf("  fill with every reading: first rows %.1f ms, last row %.1f ms, bare %.1f ms, "
                             "sqlite3 shell %.1f ms, longest pause %.1f ms",
                             fill.firstShown, fill.fill, fill.bare, fill.shell, fill.pause)
        << Qt::endl;

    std::vector<double> sortPauses, sortTimes, sortIdlePauses;
    for (int i = 0; i < runs; ++i) {
        // The same column each time: a second click sorts the other way round, as fully.
        const bench::UserWait::Result sort = window.clickHeader(1);
        sortPauses.push_back(sort.longestPauseMs);
        sortTimes.push_back(sort.doneMs);
        sortIdlePauses.push_back(bench::UserWait::idleLongestPauseMs(sort.doneMs));
    }
    std::vector<double> savePauses, saveIdlePauses;
    for (int i = 0; i < runs; ++i) {
        window.refresh();
        const bench::UserWait::Result save = saveLastRow(window, 1000 + i);
        savePauses.push_back(save.longestPauseMs);
        saveIdlePauses.push_back(bench::UserWait::idleLongestPauseMs(save.doneMs));
    }
    const double find = findByKeyMicroseconds(window);
    const double editedBytes = window.list->rowsModel()->memoryBytes();
    out << QString::asprintf("  sort by a header click %.1f ms; finding a row by its key %.1f us; list memory "
                             "%.1f MB when filled, %.1f MB after an edit, for %.1f MB of shown text",
                             bench::median(sortTimes), find, filledBytes / 1e6, editedBytes / 1e6,
                             bare.textBytes / 1e6)
        << Qt::endl;

    bench::printTarget("list fill until the last row, against a bare loop", readings, fill.fill / fill.bare, 1.3,
                       "x");
    bench::printFigure(QStringLiteral("  the same against the sqlite3 shell"),
                       QString::asprintf("%.2f x", fill.fill / fill.shell));
    bench::printTarget("longest event-loop pause, refresh (fill every reading)", readings, fill.pause, 50, "ms");
    bench::printTarget("longest event-loop pause, sort by a header click", readings, bench::median(sortPauses), 50,
                       "ms");
    bench::printTarget("longest event-loop pause, save the last reading", readings, bench::median(savePauses), 50,
                       "ms");
    bench::printFigure(QStringLiteral("  an idle event loop as long as each: refresh, sort, save"),
                       QString::asprintf("%.1f ms, %.1f ms, %.1f ms", fill.idlePause, bench::median(sortIdlePauses),
                                         bench::median(saveIdlePauses)));
    bench::printTarget("finding a row by its key, against 1,000 readings", readings, find / findAtThousand, 1.5, "x");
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
