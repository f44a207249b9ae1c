// The main window's start with data files of 0, 100,000 and 1,000,000 readings:
// from process start to the window shown with every reading listed, and the
// longest pause of its event loop from the window's construction until then.
// Each start is a fresh process of this program running the real start-up
// offscreen with a temporary HOME; the empty start is the baseline. Figures are
// medians of the starts.
//
// Beside the pause stands the longest pause of the same event loop over as long
// again with nothing to do, while the sqlite3 shell reads every reading: this
// machine stalls now and then by itself, the more the busier it is.
//
// Each start then goes on as a user would: a few searches and edits, then two
// header sorts. The peak resident memory (VmHWM) after the start, after the
// searches and edits and after the sorts, and the resident memory (VmRSS) that
// stays once the sorted window has nothing left to do, each above the empty
// start's peak, are set against the text the list shows.
#include "app/App.h"
#include "app/DataLocation.h"
#include "app/Startup.h"
#include "bench/BareListRead.h"
#include "bench/BenchSupport.h"
#include "bench/TrackingData.h"
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "bench/UserWait.h"
#include "platform/ui/CompactTableModel.h"
#include "windows/main/Window1.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

void searchFor(Window1* window, const QString& text) {
    window->SearchTracking()->setText(text);
    while (window->SearchResults()->IsFilling()) QCoreApplication::processEvents();
}

// Three searches and three saved edits, as a user goes through the readings.
void useTheWindow(Window1* window) {
    FormBind::QueryRowsListBox* list = window->SearchResults();
    // Counted cell by cell: a copy of the texts would count in the memory measured next.
    qint64 shownText = 0;
    const CompactTableModel& model = *list->rowsModel();
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column) shownText += model.cell(row, column).toUtf8().size();
    std::printf("text %lld\n", static_cast<long long>(shownText));
    for (int i = 0; i < 3; ++i) {
        searchFor(window, QStringLiteral("2019"));
        searchFor(window, QString());
        if (list->RowCount() == 0) continue;
        list->setSelectedRowIndex((i + 1) * list->RowCount() / 4);
        window->TrackingConnection()->EditRow();
        window->numAmount()->setText(QString::number(100 + i));
        window->TrackingConnection()->EditRow();
    }
    std::printf("used %lld\n", bench::peakResidentBytes());
}

// A click on the amount column's header, until the list shows the rows in their new order.
void sortByHeader(FormBind::QueryRowsListBox* list) {
    bool sorted = false;
    const auto finished = QObject::connect(list, &FormBind::QueryRowsListBox::SortFinished, [&] { sorted = true; });
    emit list->horizontalHeader()->sectionClicked(1);
    while (!sorted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(finished);
}

// Two header sorts, ascending and then descending, each of every row: the peak memory they
// raise, and what stays once the window has nothing left to do.
void sortTheList(Window1* window) {
    for (int i = 0; i < 2; ++i) sortByHeader(window->SearchResults());
    std::printf("sorted %lld\n", bench::peakResidentBytes());
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {
    }
    std::printf("kept %lld\n", bench::residentBytes());
}

// A search that leaves the long list short: what stays of what the long list needed, once the
// window has nothing left to do.
void narrowTheList(Window1* window) {
    searchFor(window, QStringLiteral("2019"));
    while (QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents)) {
    }
    std::printf("narrowed %lld %d\n", bench::residentBytes(), window->SearchResults()->RowCount());
}

int runChild(int argc, char** argv, const QElapsedTimer& sinceMain) {
    App* app = Startup::EarlyStartup(argc, argv);
    app->setMainWindowName = [](const QString& name) { Window1::instance()->showStoredName(name); };
    app->Event_Opening();
    Window1* window = Window1::instance();

    // Ticks of the event loop from the window's construction on: the longest gap between two
    // is the longest time the shown window answered nothing.
    QElapsedTimer clock;
    clock.start();
    qint64 lastBeat = 0, longestPause = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longestPause = std::max(longestPause, clock.elapsed() - lastBeat);
        lastBeat = clock.elapsed();
    });
    heartbeat.start(1);

    bool reported = false;
    auto report = [&] {
        if (reported) return;
        reported = true;
        longestPause = std::max(longestPause, clock.elapsed() - lastBeat);
        // The filled list as the user sees it: painted once.
        window->SearchResults()->viewport()->repaint();
        std::printf("filled %lld %d %lld %lld\n", static_cast<long long>(sinceMain.elapsed()),
                    window->SearchResults()->RowCount(), static_cast<long long>(longestPause),
                    bench::peakResidentBytes());
        std::fflush(stdout);  // the parent times the start by this line
        // The same loop, idle for as long as the start took, while every reading is read on another
        // processor, as the start's reader read them: by the sqlite3 shell, since a read in this
        // process would count in the memory measured next.
        heartbeat.stop();
        const auto load = [file = DataLocation::dataFile()](const std::atomic<bool>&) {
            bench::sqliteShellMs(file, "SELECT * FROM Tracking");
        };
        std::printf("idle %.1f\n", bench::UserWait::idleLongestPauseMs(double(clock.elapsed()), load));
        useTheWindow(window);
        sortTheList(window);
        narrowTheList(window);
        std::fflush(stdout);
        std::_Exit(0);  // the teardown is not part of the start
    };
    // A long list goes on filling in steps after the opening; the start ends when it is full.
    QObject::connect(window->SearchResults(), &FormBind::QueryRowsListBox::FillFinished, report);
    QObject::connect(window->TrackingConnection(), &FormBind::TableConnection::Opening, [&] {
        if (!window->SearchResults()->IsFilling()) report();
    });
    return app->exec();
}

struct Start {
    double processMs = 0;
    double inProcessMs = 0;
    int rows = 0;
    double pauseMs = 0;
    double peakBytes = 0;
    double shownText = 0;
    double usedPeakBytes = 0;
    double sortedPeakBytes = 0;
    double keptBytes = 0;
    double narrowedBytes = 0;
    int narrowedRows = 0;
    double idlePauseMs = 0;
};

Start startOnce(const QString& program, const QString& home) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    child.start(program, {"--child"});
    Start start;
    while (child.state() != QProcess::NotRunning || child.canReadLine()) {
        if (!child.canReadLine() && !child.waitForReadyRead(300000)) break;
        while (child.canReadLine()) {
            const QStringList parts = QString::fromUtf8(child.readLine()).trimmed().split(' ');
            if (parts[0] == "filled") {
                start.processMs = clock.nsecsElapsed() / 1e6;
                start.inProcessMs = parts[1].toDouble();
                start.rows = parts[2].toInt();
                start.pauseMs = parts[3].toDouble();
                start.peakBytes = parts[4].toDouble();
            } else if (parts[0] == "idle") {
                start.idlePauseMs = parts[1].toDouble();
            } else if (parts[0] == "text") {
                start.shownText = parts[1].toDouble();
            } else if (parts[0] == "used") {
                start.usedPeakBytes = parts[1].toDouble();
            } else if (parts[0] == "sorted") {
                start.sortedPeakBytes = parts[1].toDouble();
            } else if (parts[0] == "kept") {
                start.keptBytes = parts[1].toDouble();
            } else if (parts[0] == "narrowed") {
                start.narrowedBytes = parts[1].toDouble();
                start.narrowedRows = parts[2].toInt();
            }
        }
    }
    child.waitForFinished();
    if (start.processMs == 0) throw std::runtime_error("the window never reported its list filled");
    if (start.narrowedBytes == 0) throw std::runtime_error("the window's use never finished");
    return start;
}

// The medians of `repetitions` starts.
Start medianStart(const QString& program, const QString& home, int repetitions) {
    std::vector<double> process, inProcess, pause, idlePause, peak, usedPeak, sortedPeak, kept, narrowed;
    Start last;
    for (int i = 0; i < repetitions; ++i) {
        last = startOnce(program, home);
        process.push_back(last.processMs);
        inProcess.push_back(last.inProcessMs);
        pause.push_back(last.pauseMs);
        idlePause.push_back(last.idlePauseMs);
        peak.push_back(last.peakBytes);
        usedPeak.push_back(last.usedPeakBytes);
        sortedPeak.push_back(last.sortedPeakBytes);
        kept.push_back(last.keptBytes);
        narrowed.push_back(last.narrowedBytes);
    }
    last.processMs = bench::median(process);
    last.inProcessMs = bench::median(inProcess);
    last.pauseMs = bench::median(pause);
    last.idlePauseMs = bench::median(idlePause);
    last.peakBytes = bench::median(peak);
    last.usedPeakBytes = bench::median(usedPeak);
    last.sortedPeakBytes = bench::median(sortedPeak);
    last.keptBytes = bench::median(kept);
    last.narrowedBytes = bench::median(narrowed);
    return last;
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return runChild(argc, argv, sinceMain);

    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    QTextStream out(stdout);
    out << "Main window start: process start to the window shown with its list filled (medians of starts)" << Qt::endl;
    // The empty start first: every other is set against it.
    std::vector<int> sizes{0};
    for (int i = 1; i < argc; ++i) sizes.push_back(QString(argv[i]).toInt());
    if (sizes.size() == 1) sizes.insert(sizes.end(), {100000, 1000000});
    Start empty;
    for (const int rows : sizes) {
        QTemporaryDir home;
        const QString folder = QDir(home.path()).filePath("Documents/Vantrel");
        QDir().mkpath(folder);
        bench::copyTrackingDatabase(rows, QDir(folder).filePath("Vantrel.sqlite"));
        const Start start = medianStart(program, home.path(), 5);
        if (start.rows != rows) {
            out << "the list showed " << start.rows << " of " << rows << " readings" << Qt::endl;
            return 1;
        }
        if (rows == 0) empty = start;
        out << QString::asprintf("%9d readings: %8.1f ms from process start (%8.1f ms in-process), +%7.1f ms over "
                                 "empty, longest event-loop pause %6.1f ms, peak memory %6.1f MB, after three "
                                 "searches and edits %6.1f MB, after two header sorts %6.1f MB (%6.1f MB stays), "
                                 "shown text %5.1f MB",
                                 rows, start.processMs, start.inProcessMs, start.processMs - empty.processMs,
                                 start.pauseMs, start.peakBytes / 1e6, start.usedPeakBytes / 1e6,
                                 start.sortedPeakBytes / 1e6, start.keptBytes / 1e6, start.shownText / 1e6)
            << Qt::endl;
        if (rows == 0) continue;
        bench::printFigure(QStringLiteral("what stays once a search leaves %1 rows").arg(start.narrowedRows),
                           QString::asprintf("%.1f MB, %.1f MB above an empty start's", start.narrowedBytes / 1e6,
                                             (start.narrowedBytes - empty.narrowedBytes) / 1e6));
        bench::printTarget("longest event-loop pause, window start", rows, start.pauseMs, 50, "ms",
                           QString::asprintf("idle loop %.1f ms", start.idlePauseMs));
        // Every figure above the empty start's peak: the program's own memory without readings.
        const auto aboveEmpty = [&](double bytes) { return (bytes - empty.peakBytes) / start.shownText; };
        const double peak = aboveEmpty(start.peakBytes), used = aboveEmpty(start.usedPeakBytes);
        const double sorted = aboveEmpty(start.sortedPeakBytes), kept = aboveEmpty(start.keptBytes);
        if (rows >= 1000000) {
            bench::printTarget("peak memory above an empty start, against shown text", rows, peak, 2, "x");
            bench::printTarget("the same after three searches and edits", rows, used, 2, "x");
            bench::printTarget("the same after two header sorts", rows, sorted, 2, "x");
            bench::printTarget("what stays after the sorts, above an empty start's peak", rows, kept, 2, "x");
        } else {
            // The bound is for a long history; below it the program's fixed memory weighs more.
            bench::printFigure(QStringLiteral("peak memory above an empty start, against shown text"),
                               QString::asprintf("%.2f x at %s readings, %.2f x after three searches and edits, "
                                                 "%.2f x after two header sorts, %.2f x stays",
                                                 peak, qPrintable(bench::readingsText(rows)), used, sorted, kept));
        }
    }
    return 0;
}
