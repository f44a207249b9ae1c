// From process start to the main window shown with its readings list filled,
// for data files of 0, 100,000 and 1,000,000 readings. Each start is a fresh
// process of this program running the real start-up and main window
// offscreen with a temporary HOME; the empty start is the baseline.
//
// A child process reports two times: since its main() began (in-process) and,
// measured by the parent, since the process was started. It also reports the
// longest pause of its event loop between the window being shown and the list
// being filled: while the list fills, the window answers nothing else.
#include "app/App.h"
#include "app/Startup.h"
#include "bench/BenchSupport.h"
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "windows/main/Window1.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

int runChild(int argc, char** argv, const QElapsedTimer& sinceMain) {
    App* app = Startup::EarlyStartup(argc, argv);
    app->setMainWindowName = [](const QString& name) { Window1::instance()->txtName()->setText(name); };
    app->Event_Opening();
    Window1* window = Window1::instance();

    QElapsedTimer clock;
    clock.start();
    qint64 lastBeat = 0, longestPause = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        longestPause = std::max(longestPause, clock.elapsed() - lastBeat);
        lastBeat = clock.elapsed();
    });
    heartbeat.start(1);

    auto report = [&] {
        longestPause = std::max(longestPause, clock.elapsed() - lastBeat);
        // The filled list as the user sees it: painted once.
        window->SearchResults()->viewport()->repaint();
        std::printf("filled %lld %d %lld\n", static_cast<long long>(sinceMain.elapsed()),
                    window->SearchResults()->RowCount(), static_cast<long long>(longestPause));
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
    double processMs;
    double inProcessMs;
    int rows;
    double pauseMs;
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
    Start start{};
    while (child.waitForReadyRead(120000)) {
        const QString line = QString::fromUtf8(child.readLine()).trimmed();
        if (!line.startsWith("filled ")) continue;
        start.processMs = clock.nsecsElapsed() / 1e6;
        const QStringList parts = line.split(' ');
        start.inProcessMs = parts[1].toDouble();
        start.rows = parts[2].toInt();
        start.pauseMs = parts[3].toDouble();
        break;
    }
    child.waitForFinished();
    if (start.processMs == 0) throw std::runtime_error("the window never reported its list filled");
    return start;
}

Start bestStart(const QString& program, const QString& home, int repetitions) {
    Start best{1e12, 1e12, 0, 1e12};
    for (int i = 0; i < repetitions; ++i) {
        const Start start = startOnce(program, home);
        best.processMs = std::min(best.processMs, start.processMs);
        best.inProcessMs = std::min(best.inProcessMs, start.inProcessMs);
        best.pauseMs = std::min(best.pauseMs, start.pauseMs);
        best.rows = start.rows;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (argc > 1 && QByteArray(argv[1]) == "--child") return runChild(argc, argv, sinceMain);

    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    QTextStream out(stdout);
    out << "Main window start: process start to the window shown with its list filled (best of runs)" << Qt::endl;
    double baseline = 0;
    for (const int rows : {0, 100000, 1000000}) {
        QTemporaryDir home;
        const QString folder = QDir(home.path()).filePath("Documents/Vantrel");
        QDir().mkpath(folder);
        bench::makeTrackingDatabase(QDir(folder).filePath("Vantrel.sqlite"), rows);
        const Start start = bestStart(program, home.path(), rows >= 1000000 ? 3 : 5);
        if (start.rows != rows) {
            out << "the list showed " << start.rows << " of " << rows << " readings" << Qt::endl;
            return 1;
        }
        if (rows == 0) baseline = start.processMs;
        out << QString::asprintf("%9d readings: %8.1f ms from process start (%8.1f ms in-process), "
                                 "+%7.1f ms over empty, longest event-loop pause %7.1f ms",
                                 rows, start.processMs, start.inProcessMs, start.processMs - baseline, start.pauseMs);
        if (rows == 100000)
            out << QString::asprintf("  (target: +300 ms) %s", start.processMs - baseline <= 300 ? "ok" : "OVER");
        out << Qt::endl;
    }
    return 0;
}
