/*
 * Covers printing. The PrinterSetupFile tests apply a "key = value" set-up file to a QPrinter and
 * check the message for each refused line. ReportPrintTest runs the print command's steps against
 * a test print queue that writes each job as a PDF file. The fixture points the resources folder
 * at a temporary folder, where a test may put PrinterSetup.txt, and fills a data file with 45
 * readings. print() selects the readings, prepares the printer, shows any notice, asks the
 * recording dialog and prints only if it is accepted.
 */
#include "app/App.h"
#include "platform/Exceptions.h"
#include "platform/ResourcesFolder.h"
#include "reports/PrinterSetupFile.h"
#include "reports/ReportFrame.h"
#include "reports/ReportPrinter.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/PrintedFile.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/ReportTable.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TrackingTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// ASSERT_TRUE in a void helper returns only from this function, not from the calling test, when
// the open fails.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(PrinterSetupFile, MapsItsSettingsOntoThePrinter) {
    QTemporaryDir folder;
    const QString setup = folder.filePath("PrinterSetup.txt");
    // Lines starting with # and blank lines are passed over; each of the four settings sets one
    // printer property.
    writeFile(setup, "# shipped set-up\npaper = A4\norientation = Landscape\n\ncopies = 2\ncolor = grayscale\n");
    QPrinter printer;
    // A valid file makes applyTo return no value.
    EXPECT_EQ(PrinterSetupFile::applyTo(printer, setup), std::nullopt);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.copyCount(), 2);
    EXPECT_EQ(printer.colorMode(), QPrinter::GrayScale);
}

TEST(PrinterSetupFile, AMissingOrEmptyFileKeepsTheDefaultsAndABadSettingIsNamedWithItsFault) {
    QTemporaryDir folder;
    QPrinter defaults, printer;
    // The first file was never written; both it and the empty file must leave the printer as a
    // fresh QPrinter has it.
    PrinterSetupFile::applyTo(printer, folder.filePath("PrinterSetup.txt"));
    writeFile(folder.filePath("empty.txt"), "");
    PrinterSetupFile::applyTo(printer, folder.filePath("empty.txt"));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), defaults.pageLayout().pageSize().id());
    EXPECT_EQ(printer.copyCount(), defaults.copyCount());

    // Values the printer dialog cannot take are refused: copies with their range, the rest as unknown.
    const QString bad = QDir::toNativeSeparators(folder.filePath("bad.txt"));
    const QString unknown = "The printer set-up " + bad + " has a setting it does not know on line 2: %1";
    const QString copies =
        "The printer set-up " + bad + " asks for copies the printer dialog cannot take on line 2: %1. Copies go from 1 to 999.";
    // Copies of 0, of 1000 and more, of a number past a 32-bit int, of a word and with a percent
    // sign all get the copies message. An unknown paper name and an unknown key get the unknown
    // one.
    for (const auto& [line, message] : std::initializer_list<std::pair<QString, QString>>{
             {"paper = Napkin", unknown}, {"tray = 3", unknown}, {"copies = 0", copies}, {"copies = 1000", copies},
             {"copies = 1000000", copies}, {"copies = 99999999999", copies}, {"copies = two", copies},
             {"copies = 50%", copies}}) {
        writeFile(folder.filePath("bad.txt"), "paper = A4\n" + line.toUtf8() + "\n");
        try {
            PrinterSetupFile::applyTo(printer, folder.filePath("bad.txt"));
            ADD_FAILURE() << line.toStdString() << " was taken";
        } catch (const IOException& e) {
            EXPECT_EQ(e.Message().toStdString(), message.arg(line).toStdString());
        }
    }
    writeFile(folder.filePath("most.txt"), "copies = 999\n");
    // 999, the top of the range, is accepted.
    PrinterSetupFile::applyTo(printer, folder.filePath("most.txt"));
    EXPECT_EQ(printer.copyCount(), 999);
}

// Prints through the CUPS server that scripts/test.sh starts; its queue writes each job's PDF to a file.
class ReportPrintTest : public testing::Test {
protected:
    void SetUp() override {
        // Without this variable there is no test printer and the whole fixture is skipped.
        // Removing an old printed file lets waitForPrintedFile see only this run's job.
        printed_ = qEnvironmentVariable("VANTREL_TEST_PRINTED");
        if (printed_.isEmpty()) GTEST_SKIP() << "no test printer (scripts/test.sh starts one)";
        QFile::remove(printed_);
        // PrinterSetup.txt is then looked for in this test's folder; TearDown clears the override
        // so later tests use the normal folder.
        ResourcesFolder::setOverride(folder_.path());
        App::instance().myName = "Robin Example";

        file_ = folder_.filePath("Vantrel.sqlite");
        // The recursive CTE yields i = 0 to 44, 45 readings; i / 2 + 1 puts two on each day, so
        // the days run from the 1st to the 23rd (44 / 2 + 1).
        writeTrackingFile(file_,
                          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 44) "
                          "INSERT INTO Tracking (DateTime, Amount, MeasureType, Activity, Intensity, Comment) "
                          "SELECT printf('2025-02-%02d 07:30:00', i / 2 + 1) || '', i, 'Steps', 'Walking', 'Low', "
                          "'walk ' || i FROM n;");
    }
    void TearDown() override { ResourcesFolder::setOverride(QString()); }

    static int jobCount() {
        QProcess lpstat;
        // "-W all" lists finished jobs too, so a job that already printed still raises the count.
        lpstat.start("lpstat", {"-W", "all", "-o", qEnvironmentVariable("VANTREL_TEST_PRINTER")});
        lpstat.waitForFinished();
        return lpstat.readAllStandardOutput().count('\n');
    }

    // The print command's steps: the readings, the prepared printer and its dialog, the pages.
    void print() {
        ReportFrame frame({{ReportPeriod::AllIndex, std::nullopt}, ui->clock, App::instance().myName, file_});
        ASSERT_EQ(frame.selectReadings(), std::nullopt);
        ReportPrinter::Prepared prepared = ReportPrinter::prepare();
        // Any notice from prepare is shown before the dialog, not instead of printing.
        if (prepared.notice) ui::services().messageBox(*prepared.notice);
        const std::unique_ptr<QPrinter> printer = std::move(prepared.printer);
        // A dialog answered false returns before frame.print, so nothing reaches the queue.
        if (!ui::services().showPrinterDialog(*printer)) return;
        frame.print(*printer);
    }

    QTemporaryDir folder_;
    QString file_;
    QString printed_;
    ScopedRecordingUi ui;
};

TEST_F(ReportPrintTest, PrintsTheReportOnThePaperOfTheShippedSetUp) {
    writeFile(folder_.filePath("PrinterSetup.txt"), "paper = A4\n");
    App::instance().myName = QString::fromUtf8("Robin Example 💪🔥");
    // One true answer is queued for the single dialog that print() opens.
    ui->printerAnswers.enqueue(true);
    print();
    EXPECT_EQ(ui->printerDialogs, 1);
    ASSERT_TRUE(waitForPrintedFile(printed_));

    const auto info = PdfReadBack::info(printed_);
    EXPECT_TRUE(info["Page size"].contains("A4")) << info["Page size"].toStdString();
    // 44 rows fit between the header and the footer of an A4 page: 45 readings take two pages.
    ASSERT_EQ(info["Pages"], "2");
    for (int page = 1; page <= 2; ++page) {
        const QString text = PdfReadBack::pageText(printed_, page);
        EXPECT_TRUE(text.contains("Name: Robin Example")) << text.toStdString();
        EXPECT_TRUE(text.contains("Measurement Type"));
        EXPECT_TRUE(text.contains(QString("Page # %1").arg(page)));
    }
    // The emoji are printed from the outline emoji font, not left out.
    EXPECT_TRUE(PdfReadBack::embeddedFonts(printed_).contains("Symbola")) << PdfReadBack::embeddedFonts(printed_).join(", ").toStdString();
    const QStringList stamps = PdfReadBack::dateTimes(printed_);
    // Two readings a day over 1 to 23 February, in date order: 45 stamps in all.
    ASSERT_EQ(stamps.size(), 45);
    EXPECT_EQ(stamps.first(), "2025-02-01 07:30:00");
    EXPECT_EQ(stamps.last(), "2025-02-23 07:30:00");
}

// A value is cut in its cell on paper as in a PDF file, however long it is and however many lines it has.
TEST_F(ReportPrintTest, ValuesOfAnyLengthAndLinesAreCutInTheirCells) {
    file_ = folder_.filePath("Long comments.sqlite");
    writeTrackingFile(file_, ReportTable::LongComments);
    ui->printerAnswers.enqueue(true);
    print();
    ASSERT_TRUE(waitForPrintedFile(printed_));
    ReportTable::expectLongCommentsInTheirCells(printed_);
}

TEST_F(ReportPrintTest, ACancelledPrinterDialogPrintsNothing) {
    const int jobs = jobCount();
    // No answer is queued for the dialog, and the test expects one dialog and no new job.
    print();
    EXPECT_EQ(ui->printerDialogs, 1);
    EXPECT_EQ(jobCount(), jobs);
}

// The temporary folder cannot hold the spool file: the message says so and no job reaches the queue.
TEST_F(ReportPrintTest, AFullTemporaryFolderIsNamedAndNothingIsPrinted) {
    SmallFileSystem temporary(2);
    SKIP_UNLESS_MOUNTED(temporary);
    // The folder holding a file of the small file system, which is its mount.
    const QString folder = QFileInfo(temporary.filePath("x")).absolutePath();
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    // TMPDIR is pointed at the two-page file system so the spool file goes there. It is restored
    // after print, whose IOException is caught, before any check can return early.
    qputenv("TMPDIR", folder.toLocal8Bit());
    const int jobs = jobCount();
    ui->printerAnswers.enqueue(true);
    QString failure;
    try {
        print();
    } catch (const IOException& e) {
        failure = e.Message();
    }
    qputenv("TMPDIR", oldTemporary);
    EXPECT_EQ(failure.toStdString(), "The report could not be printed: its spool file in " +
                                         QDir::toNativeSeparators(folder).toStdString() +
                                         " could not be written: No space left on device. Nothing was printed.");
    EXPECT_EQ(jobCount(), jobs);
    // The full folder must be empty again: the partial spool file is removed as well as the job
    // being withheld.
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "the spool file was left";
}

TEST_F(ReportPrintTest, AnUnknownSettingStopsBeforeTheDialog) {
    writeFile(folder_.filePath("PrinterSetup.txt"), "tray = 3\n");
    ui->printerAnswers.enqueue(true);
    // The unknown key is refused while the printer is prepared, so the queued answer is never used
    // and no dialog opens.
    EXPECT_THROW(print(), IOException);
    EXPECT_EQ(ui->printerDialogs, 0);
}

}  // namespace
