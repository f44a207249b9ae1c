// The window answers while a report, print or export waits for or works on the data file:
// the overlay is up and painted, timers fire and the window repaints, and input given
// meanwhile goes nowhere, neither then nor afterwards.
#include "tests/windows/MainWindowFixture.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CustomButton.h"
#include "platform/ui/RadioButtonGroup.h"
#include "tests/support/DataFileWriteLock.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/PrintedFile.h"
#include "tests/support/Wait.h"

#include <QFile>
#include <QDir>
#include <QLineEdit>
#include <QTimer>

namespace {

struct Command {
    const char* button;
    // What the recording services show before the work reaches the data file, and in all
    // ("<target>" stands for the chosen file).
    QStringList beforeWork;
    QStringList shown;
};

class MainWindowReportWorkTest : public MainWindowFixture, public testing::WithParamInterface<Command> {
protected:
    static void clickMiddle(QWidget* widget) { click(widget, widget->rect().center()); }
};

const QString kPdf = QStringLiteral("Vantrel.pdf");
const QString kWorkbook = QStringLiteral("Vantrel.xlsx");

TEST_P(MainWindowReportWorkTest, TheWindowAnswersWhileTheWorkWaitsAndInputGoesNowhere) {
    const Command& command = GetParam();
    Window1* window = open();
    window->txtName()->setText("Robin");
    const QString target = QDir(home.documents()).filePath(QString(command.button).contains("Export") ? kWorkbook : kPdf);
    // A second command, if one started, would find a target too.
    ui->savePaths << target << target;
    ui->events.clear();
    auto* button = find<CustomButton>(window, command.button);
    Canvas* overlay = window->CanvasWorking();
    PaintCounter overlayPaints(overlay);
    PaintCounter namePaints(window->txtName());

    DataFileWriteLock lock(home.dataFile());
    clickMiddle(button);
    // The work waits for the file: the command is under way, its overlay already on the screen.
    ASSERT_FALSE(overlay->isHidden());
    EXPECT_GE(overlayPaints.paints, 1) << "the overlay was not painted before the work started";
    EXPECT_EQ(ui->events, command.beforeWork);

    // The event loop turns: a timer fires and the window repaints.
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    const int paintedBefore = namePaints.paints;
    window->txtName()->update();
    ASSERT_TRUE(waitUntil([&] { return fired && namePaints.paints > paintedBefore; }, 60000));
    EXPECT_FALSE(overlay->isHidden());

    // Input meanwhile: a key for the name field, a second press of the command, closing the window.
    typeKey(window->txtName(), Qt::Key_X, "X");
    clickMiddle(button);
    EXPECT_FALSE(window->close()) << "the window closed under a running command";

    lock.release();
    ASSERT_TRUE(waitUntil([&] { return overlay->isHidden(); }, 60000));
    EXPECT_EQ(ui->events, QStringList(command.shown).replaceInStrings("<target>", target));
    EXPECT_EQ(window->txtName()->text(), "Robin");
    EXPECT_TRUE(window->isVisible());

    // Once the command is over the window takes input again.
    typeKey(window->txtName(), Qt::Key_X, "X");
    EXPECT_EQ(window->txtName()->text(), "RobinX");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MainWindowReportWorkTest,
    testing::Values(
        // The query runs before the save dialog.
        Command{"btnReportToPDF", {}, {"save: ", "viewer: <target>"}},
        Command{"btnPrintReportFilter", {}, {"printer dialog"}},
        // The target is chosen before anything is connected.
        Command{"btnExportToExcelFilter", {"save: "}, {"save: ", "message: Export completed successfully"}}),
    [](const testing::TestParamInfo<Command>& info) { return std::string(info.param.button); });

// The printer's pages are drawn off the user-interface thread too; through the CUPS server
// that scripts/test.sh starts, whose queue writes each job's PDF to a file.
class MainWindowPrintWorkTest : public MainWindowFixture {};

TEST_F(MainWindowPrintWorkTest, AConfirmedPrintPrintsTheReadingsAndTheName) {
    const QString printed = qEnvironmentVariable("VANTREL_TEST_PRINTED");
    if (printed.isEmpty()) GTEST_SKIP() << "no test printer (scripts/test.sh starts one)";
    QFile::remove(printed);
    Window1* window = open();
    window->txtName()->setText("Robin Example");
    find<RadioButtonGroup>(window, "rgDays")->setSelectedIndex(5);  // "All"
    ui->printerAnswers.enqueue(true);
    find<CustomButton>(window, "btnPrintReport")->click();
    ASSERT_TRUE(waitUntil([&] { return window->CanvasWorking()->isHidden(); }, 60000));
    EXPECT_EQ(ui->events, QStringList{"printer dialog"});

    ASSERT_TRUE(waitForPrintedFile(printed));
    EXPECT_EQ(PdfReadBack::dateTimes(printed), QStringList({"2026-03-01 07:15:00", "2026-03-02 18:40:00",
                                                            "2026-03-04 06:05:00", "2026-03-05 12:30:00"}));
    EXPECT_TRUE(PdfReadBack::pageText(printed, 1).contains("Name: Robin Example"));
}

}  // namespace
