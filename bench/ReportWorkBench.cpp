// The main window while "Report To PDF" draws 100,000 readings and "Export To Excel" writes
// 1,000,000: the longest pause of its event loop, set against an idle loop of this program
// over as long in the same run while the same work runs on another thread, and the total time set against the synchronous path that
// does the same query, drawing and writing on the user-interface thread (from a clean
// processor state). The commands are pressed in the real window, opened offscreen over a
// copy of the data file in a temporary HOME; the dialogs are answered at once. Each press
// and each synchronous run is made by a process of its own with a window of its own, the
// two in pairs whose order alternates (bench/PairedRuns.h). Figures are medians of five
// of each; the ratio is taken pair by pair.
#include "app/App.h"
#include "app/DataLocation.h"
#include "app/Startup.h"
#include "bench/BenchSupport.h"
#include "bench/PairedRuns.h"
#include "bench/SideProcess.h"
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

// The same work as a press's, into `target`, from a clean processor state as the window's
// work thread starts.
using Work = std::function<void(const QString& target)>;

// One press of `button` until the window's overlay goes, then an idle loop as long while the
// same work runs on a thread of its own into `loadTarget`.
void pressOnce(Window1* window, CustomButton* button, const Work& work, const QString& loadTarget) {
    bench::UserWait wait;
    const OverlayHidden done(window->CanvasWorking(), wait);
    const auto result = wait.measure([&] { button->click(); });
    bench::SideProcess::tell("ms", result.doneMs);
    bench::SideProcess::tell("pause", result.longestPauseMs);
    bench::SideProcess::tell(
        "idle", bench::UserWait::idleLongestPauseMs(result.doneMs, [&](const std::atomic<bool>&) { work(loadTarget); }));
}

// The same work done on the window's thread, as it once was.
void synchronousOnce(const Work& work, const QString& target) {
    bench::UserWait wait;
    const auto result = wait.measure([&] {
        work(target);
        wait.markDone();
    });
    bench::SideProcess::tell("ms", result.doneMs);
    bench::SideProcess::tell("pause", result.longestPauseMs);
}

void requireOnly(InstantUi& services, const QStringList& allowed) {
    for (const QString& message : services.messages)
        if (!allowed.contains(message)) throw std::runtime_error(message.toStdString());
    services.messages.clear();
}

constexpr const char* kPressSide = "press";

// "pdf|export ours|sync N": one press of the command, or its work on the window's thread, in
// a window of its own over a copy of a data file of N readings, in a HOME of its own.
int runPressSide(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    QDir(home.path()).mkdir(QStringLiteral("Documents"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Startup::InitFileTypes();
    App* app = Startup::NewAppInstance(argc, argv);
    const QStringList arguments = app->arguments();
    const bool pdf = arguments[3] == QStringLiteral("pdf");
    const bool ours = arguments[4] == QStringLiteral("ours");

    auto owned = std::make_unique<InstantUi>();
    InstantUi& services = *owned;
    ui::install(std::move(owned));
    QTemporaryDir targets;
    Window1* window = openWindow(arguments[5].toInt());
    window->txtName()->setText(QStringLiteral("Robin Example"));
    services.target = QDir(targets.path()).filePath(pdf ? QStringLiteral("report.pdf") : QStringLiteral("export.xlsx"));
    const ReportRequest pressed{{5, std::nullopt}, QDateTime::currentDateTime(), window->txtName()->text(),
                                DataLocation::dataFile()};
    const Work work = [pressed, pdf](const QString& target) {
        // The user-interface thread is as Qt left it: the work starts from a clean processor state.
        CpuState::clearUpperVectorState();
        ReportFrame frame(pressed);
        if (pdf) {
            if (frame.selectReadings()) throw std::runtime_error("the data file could not be read");
            frame.writePdf(target);
        } else if (frame.exportWorkbook(target)) {
            throw std::runtime_error("the data file could not be read");
        }
    };
    if (ours)
        pressOnce(window, pdf ? window->btnReportToPDF() : window->btnExportToExcel(), work,
                  QDir(targets.path()).filePath(QStringLiteral("load")));
    else
        synchronousOnce(work, services.target);
    // The press of the export tells its end; nothing else may be told.
    const bool exportPressed = ours && !pdf;
    requireOnly(services, exportPressed ? QStringList{QStringLiteral("Export completed successfully")} : QStringList());
    delete window;
    return 0;
}

// Five presses of a command against five runs of its work on the window's thread, each in a
// process of its own, in pairs whose order alternates; the medians and the ratio pair by pair.
void measure(const QString& command, const char* name, int readings) {
    std::vector<double> oursPause, syncPause, idle;
    const auto run = [&](const char* way) {
        return bench::SideProcess::run(kPressSide, {name, way, QString::number(readings)});
    };
    const bench::PairedRuns runs = bench::runInTurns(
        5,
        [&] {
            const bench::SideProcess pressed = run("ours");
            oursPause.push_back(pressed.number("pause"));
            idle.push_back(pressed.number("idle"));
            return pressed.number("ms");
        },
        [&] {
            const bench::SideProcess synchronous = run("sync");
            syncPause.push_back(synchronous.number("pause"));
            return synchronous.number("ms");
        });
    using bench::median;
    const double idlePause = median(idle), ours = median(runs.ours()) / 1000, sync = median(runs.baseline()) / 1000;
    bench::printFigure(command + ", idle loop under the same work: longest pause",
                       QString::number(idlePause, 'f', 1) + " ms");
    bench::printFigure(command + ", synchronous: longest pause",
                       QString::number(median(syncPause), 'f', 1) + " ms, done in " + QString::number(sync, 'f', 2) + " s");
    bench::printFigure(command + ", the window: longest pause",
                       QString::number(median(oursPause), 'f', 1) + " ms, done in " + QString::number(ours, 'f', 2) + " s");
    bench::printTarget(command + ": longest pause of the window", readings, median(oursPause),
                       std::max(50.0, idlePause + 15), "ms", QString::asprintf("idle loop %.1f ms", idlePause));
    bench::printRatioTarget(command + ": time against the synchronous path", readings, runs, 1.05,
                            QString::asprintf("%.2f s against %.2f s", ours, sync));
}

}  // namespace

int main(int argc, char** argv) {
    if (bench::SideProcess::isSide(argc, argv, kPressSide) && argc == 6) return runPressSide(argc, argv);
    QCoreApplication app(argc, argv);
    const int pdfReadings = argc > 1 ? QString(argv[1]).toInt() : 100000;
    const int exportReadings = argc > 2 ? QString(argv[2]).toInt() : 1000000;
    measure(QStringLiteral("PDF report"), "pdf", pdfReadings);
    measure(QStringLiteral("Export"), "export", exportReadings);
    return 0;
}
