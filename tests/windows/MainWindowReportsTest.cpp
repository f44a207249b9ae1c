/*
 * Tests the main window's report and print buttons against the fixture's recording user-interface
 * services, reading back each saved PDF to check its contents. SetUp fixes the clock, opens the
 * window and types a name. Each test queues the paths that the save dialog will return, then calls
 * press(), which clears the recorded events and messages, clicks the button and waits for the
 * working overlay to hide. The recorded events, messages, save requests and viewed paths then show
 * what the command asked of the user and in what order. A press with no path queued ends at the
 * save dialog with nothing written, as the cancel test shows.
 */
#include "tests/windows/MainWindowFixture.h"

#include "app/App.h"
#include "app/DataLocation.h"
#include "formbind/controls/ComboBox.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CustomButton.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/Wait.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

// The PDF and print commands pressed in the main window over the sample readings
// (1 to 5 March 2026), with the clock on 5 March 2026.
class MainWindowReportsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // The fixed clock keeps which sample readings a report selects from depending on the day
        // the tests run.
        ui->clock = QDateTime(QDate(2026, 3, 5), QTime(16, 0));
        window = open();
        // This name must appear on the report's first page; the shell tests show that each change
        // of this field also sets App::myName.
        window->txtName()->setText("Robin Example");
    }

    // The default name matches the name that the save dialog is asked to suggest, so a test can
    // predict where the report lands.
    QString pdfPath(const QString& name = "Vantrel.pdf") const { return QDir(home.documents()).filePath(name); }

    void press(const char* button) {
        // Clearing first lets every expectation see only this press's records, which the loops
        // over several buttons rely on.
        ui->events.clear();
        ui->messages.clear();
        find<CustomButton>(window, button)->click();
        // The command's work runs off the user-interface thread; its end hides the overlay.
        EXPECT_TRUE(waitUntil([&] { return window->CanvasWorking()->isHidden(); }, 60000));
    }

    // The overlay is checked after each command to prove that it was hidden on every path,
    // failures included.
    bool overlayShown() const { return window->CanvasWorking()->isVisible(); }

    Window1* window = nullptr;
};

TEST_F(MainWindowReportsTest, ThePeriodReportIsSavedWholeAndOpenedInTheViewer) {
    ui->savePaths.enqueue(pdfPath());
    press("btnReportToPDF");

    // The save dialog is recorded with nothing after its colon, and the viewer is then asked for
    // exactly the chosen path.
    EXPECT_EQ(ui->events, QStringList({"save: ", "viewer: " + pdfPath()}));
    ASSERT_EQ(ui->saveRequests.size(), 1);
    EXPECT_EQ(ui->saveRequests[0].filter, "PDF (*.pdf)");
    EXPECT_EQ(ui->saveRequests[0].suggestedName, "Vantrel.pdf");
    EXPECT_EQ(ui->saveRequests[0].defaultSuffix, "pdf");
    EXPECT_EQ(PdfReadBack::info(pdfPath())["Author"], "Vantrel");
    // Four of the sample readings fall in the period, in time order; the reading on the third day
    // is not among them.
    EXPECT_EQ(PdfReadBack::dateTimes(pdfPath()), QStringList({"2026-03-01 07:15:00", "2026-03-02 18:40:00",
                                                              "2026-03-04 06:05:00", "2026-03-05 12:30:00"}));
    EXPECT_TRUE(PdfReadBack::pageText(pdfPath(), 1).contains("Name: Robin Example"));
    // The guard test below sets myName apart from the field to show that a refused press leaves it
    // alone.
    EXPECT_EQ(App::instance().myName, "Robin Example");
    EXPECT_FALSE(overlayShown());
}

TEST_F(MainWindowReportsTest, TheFilteredReportHoldsOnlyThatActivityAndMeasurementType) {
    // setCurrentText on a list combo box selects only an item with exactly this text, so the names
    // must match the items.
    window->cmbActivityFilter()->setCurrentText("Running");
    window->cmbMeasureTypeFilter()->setCurrentText("Distance Kilometers");
    ui->savePaths.enqueue(pdfPath());
    press("btnReportToPDFFilter");
    // Only one sample reading is both a run and measured in kilometres.
    EXPECT_EQ(PdfReadBack::dateTimes(pdfPath()), QStringList({"2026-03-01 07:15:00"}));
}

TEST_F(MainWindowReportsTest, TheDataFileItselfIsNeverOverwrittenByAReport) {
    const QString dataFile = DataLocation::dataFile();
    QFile file(dataFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The save dialog answers with the program's own data file as the target.
    ui->savePaths.enqueue(dataFile);
    press("btnReportToPDF");
    EXPECT_EQ(ui->messages,
              QStringList({"The PDF report can not be saved over the data file itself. Please choose another file."}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The data file stays byte for byte as it was, so no part of a report was written into it.
    EXPECT_EQ(file.readAll(), before);
    EXPECT_FALSE(overlayShown());
}

TEST_F(MainWindowReportsTest, TheEditingGuardRefusesBeforeAnythingIsTouched) {
    // "New" starts a reading; the enabled measurement type box is the sign that the window is in
    // editing mode.
    MainWindowFixture::press(window, "New");
    ASSERT_TRUE(window->cmbMeasureType()->isEnabled());
    App::instance().myName = "Before";
    for (const char* button : {"btnReportToPDF", "btnReportToPDFFilter", "btnPrintReportFilter"}) {
        ui->savePaths.enqueue(pdfPath());
        press(button);
        EXPECT_EQ(ui->events, QStringList({"message: A report can not be done while editing or creating a reading"}))
            << button;
        EXPECT_FALSE(overlayShown());
        // A refused press never takes its queued path, so the path is dropped here to keep one
        // path per press.
        ui->savePaths.clear();
    }
    EXPECT_EQ(App::instance().myName, "Before");
    // None of the three refusals created the PDF.
    EXPECT_FALSE(QFileInfo::exists(pdfPath()));
}

TEST_F(MainWindowReportsTest, AMissingDataFileIsReportedAndNeverCreated) {
    // Renaming rather than deleting leaves the file aside, and nothing takes its place.
    ASSERT_TRUE(QFile::rename(home.dataFile(), home.dataFile() + ".away"));
    for (const char* button : {"btnReportToPDF", "btnPrintReportFilter"}) {
        press(button);
        EXPECT_EQ(ui->events, QStringList({"message: The data file " + home.dataFile() +
                                           " is gone: it was deleted or moved away."}))
            << button;
        EXPECT_FALSE(overlayShown());
    }
    // Neither command created an empty data file in place of the missing one.
    EXPECT_FALSE(QFileInfo::exists(home.dataFile()));
    EXPECT_EQ(App::instance().myName, "Robin Example");
}

TEST_F(MainWindowReportsTest, ADataFileThatIsNoDatabaseShowsTheDatabaseError) {
    ASSERT_TRUE(QFile::rename(home.dataFile(), home.dataFile() + ".away"));
    QFile bad(home.dataFile());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // 4096 bytes of one letter fill the file with content that the database cannot open.
    bad.write(QByteArray(4096, 'x'));
    bad.close();
    press("btnReportToPDF");
    ASSERT_EQ(ui->messages.size(), 1);
    // Only the start of the message is fixed: the code and a blank line; the whole text is printed
    // when the check fails.
    EXPECT_TRUE(ui->messages[0].startsWith("Database Error: 26\n\n")) << ui->messages[0].toStdString();
    // The database error stops the command before any save dialog is asked for.
    EXPECT_EQ(ui->saveRequests.size(), 0);
    EXPECT_FALSE(overlayShown());
}

TEST_F(MainWindowReportsTest, CancellingADialogEndsQuietly) {
    // With no path queued, the save dialog returns nothing and the command ends.
    press("btnReportToPDF");
    EXPECT_EQ(ui->events, QStringList({"save: "}));
    press("btnPrintReport");
    // The printer dialog is recorded once and, answered with nothing, ends the print quietly.
    EXPECT_EQ(ui->events, QStringList({"printer dialog"}));
    EXPECT_FALSE(overlayShown());
    // Hidden files are listed too, so a temporary file left under the ".vantrel-" prefix would
    // fail the test.
    EXPECT_TRUE(QDir(home.documents()).entryList({"*.pdf", ".vantrel-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// The set-up's printer is missing: the user is told so before the dialog, which then opens.
TEST_F(MainWindowReportsTest, ASetUpPrinterThatDoesNotExistIsToldBeforeTheDialog) {
    const QString setup = QDir(home.resources()).filePath("PrinterSetup.txt");
    // The unknown printer is named on the second line of the file, which the message must cite.
    ASSERT_TRUE(TempHome::writeFile(setup, "paper = A4\nprinter = NoSuchPrinter\n"));
    press("btnPrintReport");
    // The path is shown with native separators; the message comes before the dialog, which still
    // opens.
    EXPECT_EQ(ui->events, QStringList({"message: The printer set-up " + QDir::toNativeSeparators(setup) +
                                           " names a printer that does not exist on line 2: NoSuchPrinter. "
                                           "The printer dialog opens on the default printer.",
                                       "printer dialog"}));
    EXPECT_FALSE(overlayShown());
}

TEST_F(MainWindowReportsTest, AViewerThatCannotStartIsReportedAndThePdfKept) {
    // The recording services report that the viewer failed to start.
    ui->viewerStarts = false;
    // Quotes, a dollar sign and backticks in the name check that the path is passed on unchanged.
    ui->savePaths.enqueue(pdfPath("with \"quotes\" and $HOME `x`.pdf"));
    press("btnReportToPDF");
    const QString path = pdfPath("with \"quotes\" and $HOME `x`.pdf");
    // The path reaches the viewer as it is: one argument, nothing for a shell to read.
    EXPECT_EQ(ui->viewed, QStringList({path}));
    EXPECT_EQ(ui->messages,
              QStringList({"The PDF report is saved as " + path + ", but no PDF viewer could be started to show it."}));
    // The kept file is a whole PDF with its title set.
    EXPECT_EQ(PdfReadBack::info(path)["Title"], "Vantrel PDF Report");
}

TEST_F(MainWindowReportsTest, AReportThatCannotBeWrittenIsReportedAndNothingIsOpened) {
    // The folder does not exist, so writing the report must fail.
    ui->savePaths.enqueue(QDir(home.documents()).filePath("no such folder/Vantrel.pdf"));
    // The failed press is over, its overlay gone, before its failure is told.
    bool overlayWhenTold = false;
    // Called as each event is shown; it samples the overlay at the moment the failure message
    // appears.
    ui->whenShown = [&](const QString& event) {
        if (event.startsWith("message: ")) overlayWhenTold = overlayShown();
    };
    press("btnReportToPDF");
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].startsWith("Error: The PDF report could not be saved in ")) << ui->messages[0].toStdString();
    // The overlay was already hidden when the message was shown.
    EXPECT_FALSE(overlayWhenTold);
    EXPECT_TRUE(ui->viewed.isEmpty());
    EXPECT_FALSE(overlayShown());
}

}  // namespace
