// Typing into the search field, keystroke by keystroke, at 100,000 and at
// 1,000,000 readings: for each key, the time until the list shows its first
// rows, the time until the last row found is listed, and the longest pause of
// the event loop over the whole action. The baseline runs the same statement
// with the same values bare and does the list's work on each row, keeping the
// rows as the list keeps them (bench/BareListRead.h), as the program's reader
// runs (a thread of its own with a clean processor state and a connection of its own),
// in a process of its own, and must make the same texts the list shows; its
// first row is the least any list could wait for. The sqlite3 shell writing the
// same statement's key and shown columns into /dev/null stands beside it; the
// sides take turns at going first, and each ratio is taken run by run
// (bench/PairedRuns.h). Beside each pause stands the longest pause of an event loop that only
// ticks for as long while the key's statement runs bare on another thread: this
// machine stalls now and then by itself, the more the busier it is.
// Each figure is the median of several runs of the same keystroke.
#include "bench/BareListRead.h"
#include "bench/BareListSide.h"
#include "bench/BenchSupport.h"
#include "bench/ListWindow.h"
#include "bench/PairedRuns.h"
#include "bench/SideProcess.h"
#include "bench/TrackingData.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "platform/ui/CompactTableModel.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

struct Keystroke {
    QString text;  // the field's text after the key
    bench::ListWindow::Query query;  // the statement of its rows
    qint64 rows = 0;
    std::vector<double> firstShown, pause, idle, bareFirst;
    bench::PairedRuns againstBare, againstShell;  // until the last row
};

struct BareSides {
    qint64 rows;
    double ms, firstRowMs, shellMs;
};

// Runs the statement of a keystroke's rows bare, in a process of its own, and in the shell, the
// two taking turns at going first. `list` (when given) is the list the keystroke filled: the
// bare loop must make byte for byte the texts it shows.
BareSides runBare(const bench::ListWindow::Query& query, const QString& file, bool shellFirst,
                  const CompactTableModel* list) {
    double shell = shellFirst ? bench::sqliteShellMs(file, query.sql, query.values) : 0;
    const bench::BareListRun bare = bench::bareListReadInProcess(file, query.sql, query.values);
    if (!shellFirst) shell = bench::sqliteShellMs(file, query.sql, query.values);
    if (list && bench::textHash(bench::packedTextOf(*list)) != bare.textHash)
        throw std::runtime_error("the list shows other texts than the bare query makes");
    return {bare.rows, bare.ms, bare.firstRowMs, shell};
}

void clearSearch(bench::ListWindow& window) {
    window.search->clear();
    while (window.list->IsFilling()) QCoreApplication::processEvents();
}

// Types `keys` (a "\b" is Backspace) from an empty field, `runs` times. The first run learns each
// key's statement and runs the bare sides after the key; later runs run them before the key in
// every other run, so that no side always goes first.
QVector<Keystroke> typeSearch(bench::ListWindow& window, const QString& file, const QString& keys, int runs) {
    QVector<Keystroke> strokes(keys.size());
    for (int run = 0; run < runs; ++run) {
        clearSearch(window);
        const bool bareBefore = run % 2 == 1;
        const bool shellFirst = (run + run / 2) % 2 == 1;
        for (int i = 0; i < keys.size(); ++i) {
            Keystroke& stroke = strokes[i];
            std::optional<BareSides> bare;
            if (bareBefore) bare = runBare(stroke.query, file, shellFirst, nullptr);
            const bench::UserWait::Result result = window.type(keys[i]);
            stroke.firstShown.push_back(result.firstShownMs);
            stroke.pause.push_back(result.longestPauseMs);
            if (run == 0) {
                stroke.text = window.search->text();
                stroke.query = window.lastQuery();
            }
            stroke.rows = window.list->RowCount();
            // The texts in the first run: packing a million rows' texts again each run would
            // make the benchmark long, not surer.
            if (!bareBefore)
                bare = runBare(stroke.query, file, shellFirst, run == 0 ? window.list->rowsModel() : nullptr);
            if (bare->rows != stroke.rows) throw std::runtime_error("the list and the bare query disagree");
            stroke.againstBare.add(result.doneMs, bare->ms);
            stroke.againstShell.add(result.doneMs, bare->shellMs);
            stroke.bareFirst.push_back(bare->firstRowMs);
            // The idle loop under the load of the key's own read.
            stroke.idle.push_back(bench::UserWait::idleLongestPauseMs(
                result.doneMs, [&file, query = stroke.query](const std::atomic<bool>& stop) {
                    bench::bareListLoad(file, query.sql, query.values, stop);
                }));
        }
    }
    return strokes;
}

void run(int readings, int runs) {
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath("bench.sqlite");
    bench::copyTrackingDatabase(readings, file);
    bench::ListWindow window(file);

    QTextStream out(stdout);
    out << "Typing searches over " << bench::readingsText(readings) << " readings, searching "
        << window.search->Columns << " (medians of " << runs << " runs per keystroke)" << Qt::endl;
    const struct {
        const char* what;
        QString keys;
    } searches[] = {
        {"a date prefix, its last key erased", "2019-03-1\b"},
        {"an amount", "12.5"},
        {"a range of amounts", "10...12"},
        {"a measurement type", "Ste"},
    };
    double worstPause = 0, worstIdle = 0, worstFirst = 0, worstFirstBare = 0;
    // Every keystroke of a run until its last row, on each side: one pair a run.
    std::vector<double> allLast(size_t(runs), 0.0), allBare(size_t(runs), 0.0), allShell(size_t(runs), 0.0);
    for (const auto& search : searches) {
        out << "  " << search.what << Qt::endl;
        for (const Keystroke& stroke : typeSearch(window, file, search.keys, runs)) {
            using bench::median;
            const double first = median(stroke.firstShown), last = median(stroke.againstBare.ours());
            const double pause = median(stroke.pause), bare = median(stroke.againstBare.baseline());
            const double idle = median(stroke.idle);
            const double bareFirst = median(stroke.bareFirst);
            const double shell = median(stroke.againstShell.baseline());
            out << QString::asprintf("    %-12s %8lld rows  first rows %6.1f ms (bare %6.1f)  last row %6.1f ms  "
                                     "bare %6.1f ms  ratio %4.2f  shell %6.1f ms  longest pause %5.1f ms "
                                     "(idle loop %5.1f)",
                                     qPrintable(QLatin1Char('"') + stroke.text + QLatin1Char('"')),
                                     static_cast<long long>(stroke.rows), first, bareFirst, last, bare,
                                     stroke.againstBare.medianRatio(), shell, pause, idle)
                << Qt::endl;
            worstPause = std::max(worstPause, pause);
            worstIdle = std::max(worstIdle, idle);
            // A search that finds nothing shows no first rows: it is done when its last row would be.
            if (stroke.rows > 0 && first > worstFirst) {
                worstFirst = first;
                worstFirstBare = bareFirst;
            }
            for (size_t run = 0; run < allLast.size(); ++run) {
                allLast[run] += stroke.againstBare.ours()[run];
                allBare[run] += stroke.againstBare.baseline()[run];
                allShell[run] += stroke.againstShell.baseline()[run];
            }
        }
    }
    bench::PairedRuns allAgainstBare, allAgainstShell;
    for (size_t run = 0; run < allLast.size(); ++run) {
        allAgainstBare.add(allLast[run], allBare[run]);
        allAgainstShell.add(allLast[run], allShell[run]);
    }

    // A key typed while the list still fills with every reading: the old fill gives way.
    std::vector<double> first, last, pause;
    for (int i = 0; i < runs; ++i) {
        clearSearch(window);
        window.startRefresh();
        const bench::UserWait::Result result = window.type(QLatin1Char('7'));
        first.push_back(result.firstShownMs);
        last.push_back(result.doneMs);
        pause.push_back(result.longestPauseMs);
        // Only the bare loop's check that the list holds the key's rows, and nothing else.
        if (runBare(window.lastQuery(), file, false, i == 0 ? window.list->rowsModel() : nullptr).rows !=
            window.list->RowCount())
            throw std::runtime_error("the list and the bare query disagree");
    }
    out << QString::asprintf("  a key typed while every reading is still being listed: first rows %.1f ms, "
                             "last row %.1f ms, longest pause %.1f ms",
                             bench::median(first), bench::median(last), bench::median(pause))
        << Qt::endl;

    bench::printTarget("longest event-loop pause, any keystroke", readings, worstPause, 50, "ms",
                       QString::asprintf("idle loop %.1f ms (most)", worstIdle));
    bench::printTarget("first rows shown after a keystroke finding rows (slowest key)", readings, worstFirst, 100,
                       "ms", QString::asprintf("bare first row %.1f ms", worstFirstBare));
    bench::printTarget("first rows after a key typed during a running fill", readings, bench::median(first), 100,
                       "ms");
    const auto together = [](const bench::PairedRuns& runs) {
        return QString::asprintf("%.0f ms against %.0f ms: ratio %s", bench::median(runs.ours()),
                                 bench::median(runs.baseline()), qPrintable(runs.ratioText()));
    };
    bench::printFigure(QStringLiteral("every keystroke until its last row, against bare"), together(allAgainstBare));
    bench::printFigure(QStringLiteral("every keystroke until its last row, against the sqlite3 shell"),
                       together(allAgainstShell));
}

}  // namespace

int main(int argc, char** argv) {
    if (bench::SideProcess::isSide(argc, argv, bench::kBareListSide)) return bench::runBareListSide(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(QString(argv[i]).toInt());
    if (sizes.empty()) sizes = {100000, 1000000};
    for (const int readings : sizes) run(readings, 5);
    return 0;
}
