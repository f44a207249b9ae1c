// The main window while "Report To PDF" draws 100,000 readings and "Export To Excel" writes
// 1,000,000: the longest pause of its event loop, set against an idle loop of this program
// over as long in the same run while the same work runs on another thread, and the total time set against the synchronous path that
// does the same query, drawing and writing on the user-interface thread (from a clean
// processor state). The commands are pressed in the real window, opened offscreen over a
// copy of the data file in a temporary HOME; the dialogs are answered at once. Figures are
// medians of five presses of each, taken in turns, each side first in every other round.
#include "app/App.h"
#include "app/DataLocation.h"
#include "app/Startup.h"
#include "bench/BenchSupport.h"
#include "bench/TrackingData.h"
#include "bench/UserWait.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "platform/CpuState.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CustomButton.h"
#include "platform/ui/RadioButtonGroup.h"
#include "platform/ui/UiServices.h"
#include "reports/ReportFrame.h"
#include "windows/main/Window1.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>

namespace {

// The user answers every dialog at once: the target is `target`, and the viewer starts.
class InstantUi : public ui::UiServices {
public:
    QString target;
    QStringList messages;

    void messageBox(const QString& text) override { messages << text; }
    void beep() override {}
    ui::Answer ask(const ui::Question&) override { return ui::Answer::Action; }
    QString saveFile(const ui::SaveFileRequest&) override { return target; }
    bool openWebPage(const QString&) override { return true; }
    bool openInPdfViewer(const QString&) override { return true; }
    bool showPrinterDialog(QPrinter&) override { return true; }
    void setClipboardText(const QString&) override {}
    QDateTime now() override { return QDateTime::currentDateTime(); }
    void debugLog(const QString&) override {}
};

// Marks the wait done when the window's busy overlay goes: the command's last step is over.
class OverlayHidden : public QObject {
public:
    OverlayHidden(QWidget* overlay, bench::UserWait& wait) : wait_(wait) { overlay->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) wait_.markDone();
        return false;
    }

private:
    bench::UserWait& wait_;
};

// The main window opened over a copy of the data file of `readings`, its list filled.
Window1* openWindow(int readings) {
    QDir().mkpath(DataLocation::dataFolder());
    QFile::remove(DataLocation::dataFile());
    bench::copyTrackingDatabase(readings, DataLocation::dataFile());
    Window1* window = Window1::instance();
    QCoreApplication::processEvents();
    while (window->SearchResults()->IsFilling()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Every reading, as the report and export of the benchmark's sizes need them.
    window->findChild<RadioButtonGroup*>(QStringLiteral("rgDays"))->setSelectedIndex(5);
    return window;
}

struct Figures {
    double oursPauseMs, oursMs, syncPauseMs, syncMs, idlePauseMs;
};

// The same work as a press's, into `target`, from a clean processor state as the window's
// work thread starts.
using Work = std::function<void(const QString& target)>;

// Five presses of `button` and five runs of `work` on the window's thread into `target`, in
// turns, each side first in every other round, with an idle loop as long as each press while
// the same work runs on a thread of its own into `loadTarget`; the medians.
Figures measure(Window1* window, CustomButton* button, const Work& work, const QString& target,
                const QString& loadTarget) {
    std::vector<double> oursPause, ours, syncPause, sync, idle;
    for (int round = 0; round < 5; ++round) {
        const auto runSynchronous = [&] {
            bench::UserWait syncWait;
            const auto syncResult = syncWait.measure([&] {
                work(target);
                syncWait.markDone();
            });
            syncPause.push_back(syncResult.longestPauseMs);
            sync.push_back(syncResult.doneMs);
        };
        if (round % 2 == 0) runSynchronous();

        bench::UserWait wait;
        const OverlayHidden done(window->CanvasWorking(), wait);
        const auto result = wait.measure([&] { button->click(); });
        oursPause.push_back(result.longestPauseMs);
        ours.push_back(result.doneMs);

        if (round % 2 == 1) runSynchronous();
        idle.push_back(bench::UserWait::idleLongestPauseMs(
            result.doneMs, [&](const std::atomic<bool>&) { work(loadTarget); }));
    }
    return {bench::median(oursPause), bench::median(ours), bench::median(syncPause), bench::median(sync),
            bench::median(idle)};
}

void report(const QString& command, int readings, const Figures& f) {
    bench::printFigure(command + ", idle loop under the same work: longest pause",
                       QString::number(f.idlePauseMs, 'f', 1) + " ms");
    bench::printFigure(command + ", synchronous: longest pause",
                       QString::number(f.syncPauseMs, 'f', 1) + " ms, done in " + QString::number(f.syncMs / 1000, 'f', 2) + " s");
    bench::printFigure(command + ", the window: longest pause",
                       QString::number(f.oursPauseMs, 'f', 1) + " ms, done in " + QString::number(f.oursMs / 1000, 'f', 2) + " s");
    bench::printTarget(command + ": longest pause of the window", readings, f.oursPauseMs,
                       std::max(50.0, f.idlePauseMs + 15), "ms", QString::asprintf("idle loop %.1f ms", f.idlePauseMs));
    bench::printTarget(command + ": time against the synchronous path", readings, f.oursMs / f.syncMs, 1.05, "x",
                       QString::asprintf("%.2f s against %.2f s", f.oursMs / 1000, f.syncMs / 1000));
}

void requireOnly(InstantUi& services, const QStringList& allowed) {
    for (const QString& message : services.messages)
        if (!allowed.contains(message)) throw std::runtime_error(message.toStdString());
    services.messages.clear();
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    QDir(home.path()).mkdir(QStringLiteral("Documents"));
    Startup::InitFileTypes();
    App* app = Startup::NewAppInstance(argc, argv);
    const QStringList arguments = app->arguments();
    const int pdfReadings = arguments.size() > 1 ? arguments[1].toInt() : 100000;
    const int exportReadings = arguments.size() > 2 ? arguments[2].toInt() : 1000000;

    auto owned = std::make_unique<InstantUi>();
    InstantUi& services = *owned;
    ui::install(std::move(owned));
    QTemporaryDir targets;
    const auto request = [](Window1* window) {
        return ReportRequest{{5, std::nullopt}, QDateTime::currentDateTime(), window->txtName()->text(),
                             DataLocation::dataFile()};
    };

    const QString loadTarget = QDir(targets.path()).filePath(QStringLiteral("load"));
    Window1* window = openWindow(pdfReadings);
    window->txtName()->setText(QStringLiteral("Robin Example"));
    services.target = QDir(targets.path()).filePath(QStringLiteral("report.pdf"));
    const Figures pdf = measure(
        window, window->btnReportToPDF(),
        [pressed = request(window)](const QString& target) {
            // The user-interface thread is as Qt left it: the work starts from a clean processor state.
            CpuState::clearUpperVectorState();
            ReportFrame frame(pressed);
            if (frame.selectReadings()) throw std::runtime_error("the data file could not be read");
            frame.writePdf(target);
        },
        services.target, loadTarget + QStringLiteral(".pdf"));
    requireOnly(services, {});
    report(QStringLiteral("PDF report"), pdfReadings, pdf);
    delete window;

    window = openWindow(exportReadings);
    window->txtName()->setText(QStringLiteral("Robin Example"));
    services.target = QDir(targets.path()).filePath(QStringLiteral("export.xlsx"));
    const Figures workbook = measure(
        window, window->btnExportToExcel(),
        [pressed = request(window)](const QString& target) {
            CpuState::clearUpperVectorState();
            ReportFrame frame(pressed);
            if (frame.exportWorkbook(target)) throw std::runtime_error("the data file could not be read");
        },
        services.target, loadTarget + QStringLiteral(".xlsx"));
    requireOnly(services, {QStringLiteral("Export completed successfully")});
    report(QStringLiteral("Export"), exportReadings, workbook);
    delete window;
    return 0;
}
