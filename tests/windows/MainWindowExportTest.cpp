/*
 * Drives the main window's two Excel export buttons through the recording UI services. Each test
 * sets a period or filter, queues a save path and clicks a button. It then waits for the busy
 * overlay to hide and checks the recorded messages, the save-dialog requests and the workbook,
 * which is read back both from its XML and through openpyxl. SetUp fixes the window's clock and
 * adds one reading months older than the samples, so only the "All" period reaches it. The failure
 * tests also check that a workbook already at the target keeps its bytes, with no other xlsx file
 * left beside it.
 */
#include "tests/windows/MainWindowFixture.h"

#include "formbind/controls/ComboBox.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CustomButton.h"
#include "platform/ui/RadioButtonGroup.h"
#include "tests/support/Wait.h"
#include "tests/support/WorkbookReadBack.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <sqlite3.h>

namespace {

class MainWindowExportTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Pinning the clock makes the default period (index 0, "30 Days") take in all four sample
        // readings and leave out the older one added below.
        ui->clock = QDateTime(QDate(2026, 3, 5), QTime(21, 0));
        QList<Reading> readings = sampleReadings();
        // Lies outside the default period, so it shows up only once "All" is chosen; its
        // fractional amount checks that decimals reach the cell unchanged.
        readings << Reading{"2025-12-01 09:00:00", 12.75, "Distance Kilometers", "Running", "Low", "Winter"};
        window = open(readings);
        // The target sits in the temporary home, so each test starts with no workbook there unless
        // it writes one.
        target = QDir(home.home()).filePath("Vantrel.xlsx");
    }

    // Presses one of the two export buttons with `path` chosen in the save dialog (none: cancelled).
    void exportTo(CustomButton* button, const QString& path) {
        // Clearing here makes messages hold only this export's output; saveRequests is not
        // cleared, so it counts the dialogs shown across the whole test.
        ui->messages.clear();
        ui->savePaths.clear();
        // An empty path leaves the queue empty, which the recording services answer as a cancelled
        // dialog.
        if (!path.isEmpty()) ui->savePaths.enqueue(path);
        button->click();
        // The export's work runs off the user-interface thread; its end hides the overlay.
        EXPECT_TRUE(waitUntil([&] { return window->CanvasWorking()->isHidden(); }, 60000))
            << "the busy overlay stays up";
    }
    // Indexes follow the group's captions: 0 is "30 Days" and 5 is "All".
    void setPeriod(int index) { find<RadioButtonGroup>(window, "rgDays")->setSelectedIndex(index); }
    // The filtered export matches readings on exactly these two box texts.
    void setFilter(const QString& activity, const QString& measureType) {
        window->cmbActivityFilter()->setCurrentText(activity);
        window->cmbMeasureTypeFilter()->setCurrentText(measureType);
    }
    // A failing ASSERT_TRUE returns only from this helper, not from the calling test.
    void writeOldTarget() const { ASSERT_TRUE(TempHome::writeFile(target, "the old export")); }
    // How a failed export ends when a workbook was there.
    QString keptNote() const { return " The workbook already at " + target + " is kept as it was."; }
    // The old target as it was and no other file beside it.
    void expectOldTargetAlone() const {
        // The old content proves the failed export did not overwrite the target.
        EXPECT_EQ(TempHome::readFile(target), "the old export");
        // The "*.xlsx*" pattern, with hidden files included, also catches part-written or suffixed
        // files beside the target; only the target may remain.
        EXPECT_EQ(QDir(home.home()).entryList({"*.xlsx*"}, QDir::Files | QDir::Hidden), QStringList{"Vantrel.xlsx"});
    }
    // Column A (the date-times) of the data rows, and H1.
    QStringList exportedDates() const {
        // An unreadable workbook is reported here, but the method still returns whatever rows were
        // parsed.
        const WorkbookContent content = readWorkbookXml(target);
        EXPECT_TRUE(content.readable) << content.problem.toStdString();
        QStringList dates;
        // Row 1 is the header, so data starts at row 2; a header-only workbook has rowCount 1 and
        // gives an empty list.
        for (int row = 2; row <= content.rowCount(); ++row) dates << content.row(row).value("A");
        return dates;
    }

    Window1* window = nullptr;
    QString target;
};

TEST_F(MainWindowExportTest, ThePeriodCommandWritesTheReadingsOfThePeriodOldestFirst) {
    window->txtName()->setText("Tessa Lyons");
    exportTo(window->btnExportToExcel(), target);
    EXPECT_EQ(ui->messages, QStringList{"Export completed successfully"});
    // The four samples inside the default period are listed oldest first; the extra older reading
    // is left out.
    EXPECT_EQ(exportedDates(), (QStringList{"2026-03-01 07:15:00", "2026-03-02 18:40:00", "2026-03-04 06:05:00",
                                            "2026-03-05 12:30:00"}));
    const WorkbookContent xml = readWorkbookXml(target);
    EXPECT_EQ(xml.row(1).value("H"), "Name: Tessa Lyons");
    // Row 3 is the second oldest reading: the amount 320 is written without a fraction, and the
    // empty comment becomes an empty F cell.
    EXPECT_EQ(xml.row(3), (QMap<QString, QString>{{"A", "2026-03-02 18:40:00"}, {"B", "320"}, {"C", "Calories Burned"},
                                                  {"D", "Biking"}, {"E", "Moderate"}, {"F", ""}}));
    const WorkbookContent openpyxl = readWorkbookWithOpenpyxl(target);
    ASSERT_TRUE(openpyxl.readable) << openpyxl.problem.toStdString();
    // A second, independent reader must see exactly the same cells.
    EXPECT_EQ(openpyxl.cells, xml.cells);

    // One dialog so far, showing the suggested file name, the filter and the default suffix.
    ASSERT_EQ(ui->saveRequests.size(), 1);
    EXPECT_EQ(ui->saveRequests[0].suggestedName, "Vantrel.xlsx");
    EXPECT_EQ(ui->saveRequests[0].filter, "ms-excel/xlsx (*.xlsx)");
    EXPECT_EQ(ui->saveRequests[0].defaultSuffix, "xlsx");

    // With "All" the older reading is included and comes first as the oldest, giving five rows.
    setPeriod(5);  // "All"
    exportTo(window->btnExportToExcel(), target);
    EXPECT_EQ(exportedDates().size(), 5);
    EXPECT_EQ(exportedDates().first(), "2025-12-01 09:00:00");
    EXPECT_EQ(readWorkbookXml(target).row(2).value("B"), "12.75");
}

TEST_F(MainWindowExportTest, TheFilteredCommandTakesOneActivityAndMeasurementTypeAsTyped) {
    // Within the default period only the sample "Park loop" reading has both values.
    setFilter("Running", "Distance Kilometers");
    exportTo(window->btnExportToExcelFilter(), target);
    EXPECT_EQ(ui->messages, QStringList{"Export completed successfully"});
    EXPECT_EQ(exportedDates(), QStringList{"2026-03-01 07:15:00"});

    setPeriod(5);
    exportTo(window->btnExportToExcelFilter(), target);
    // With "All", the older reading of the same activity and type is listed ahead of it.
    EXPECT_EQ(exportedDates(), (QStringList{"2025-12-01 09:00:00", "2026-03-01 07:15:00"}));

    // A quote is a character of the text, not the end of a value: no reading, a header row alone.
    setFilter("Running' OR '1'='1", "Distance Kilometers");
    exportTo(window->btnExportToExcelFilter(), target);
    EXPECT_EQ(ui->messages, QStringList{"Export completed successfully"});
    EXPECT_EQ(exportedDates(), QStringList());
    // The name box was never filled, so H1 holds the prefix alone.
    EXPECT_EQ(readWorkbookXml(target).row(1).value("H"), "Name: ");
}

TEST_F(MainWindowExportTest, RefusedWhileAReadingIsEditedAndSilentWhenCancelled) {
    // New puts the window into editing, and the export is refused before any save dialog opens.
    press(window, "New");
    exportTo(window->btnExportToExcel(), target);
    EXPECT_EQ(ui->messages, QStringList{"An export can not be done while editing or creating a reading"});
    EXPECT_TRUE(ui->saveRequests.isEmpty());
    // Undo leaves editing so the next export can reach its dialog.
    press(window, "Undo");

    // A cancelled dialog counts as one request but gives no message and writes no file.
    exportTo(window->btnExportToExcelFilter(), QString());
    EXPECT_EQ(ui->saveRequests.size(), 1);
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(MainWindowExportTest, AMissingDataFileIsReportedAndNeverCreated) {
    writeOldTarget();
    // With the data file removed, the export must report this and must not let an open recreate
    // it.
    ASSERT_TRUE(QFile::remove(home.dataFile()));
    exportTo(window->btnExportToExcel(), target);
    EXPECT_EQ(ui->messages, QStringList{"The data file " + home.dataFile() + " is gone: it was deleted or moved away." +
                                        keptNote()});
    EXPECT_FALSE(QFileInfo::exists(home.dataFile()));
    expectOldTargetAlone();
}

TEST_F(MainWindowExportTest, AFailureShowsItsReasonAndLeavesTheOldTarget) {
    writeOldTarget();
    // A data file without the readings table: the engine rejects the query.
    ASSERT_TRUE(QFile::remove(home.dataFile()));
    sqlite3* db = nullptr;
    // sqlite3_open creates a new, empty file at the data path.
    ASSERT_EQ(sqlite3_open(home.dataFile().toUtf8().constData(), &db), SQLITE_OK);
    // Only an unrelated table exists, so the export's query fails and the error text names the
    // Tracking table.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Other (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    exportTo(window->btnExportToExcelFilter(), target);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].startsWith("Error: ")) << ui->messages[0].toStdString();
    EXPECT_TRUE(ui->messages[0].contains("Tracking")) << ui->messages[0].toStdString();
    EXPECT_TRUE(ui->messages[0].endsWith(keptNote())) << ui->messages[0].toStdString();
    expectOldTargetAlone();

    // A name longer than a cell holds.
    window->txtName()->setText(QString(40000, 'n'));
    exportTo(window->btnExportToExcel(), target);
    ASSERT_EQ(ui->messages.size(), 1);
    // The path in the message uses the platform's native separators.
    EXPECT_EQ(ui->messages[0], "Error: The workbook " + QDir::toNativeSeparators(target) +
                                   " was not written: the name is too long: its cell holds at most 32,767 "
                                   "characters, \"Name: \" included." +
                                   keptNote());
    expectOldTargetAlone();

    // With no workbook there before, there is none to speak of.
    ASSERT_TRUE(QFile::remove(target));
    exportTo(window->btnExportToExcel(), target);
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].endsWith("\"Name: \" included.")) << ui->messages[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(MainWindowExportTest, TheDataFileItselfIsNeverTheTarget) {
    const QByteArray before = TempHome::readFile(home.dataFile());
    // The data file is chosen in the dialog; the export is refused and the file's bytes stay
    // unchanged.
    exportTo(window->btnExportToExcel(), home.dataFile());
    EXPECT_EQ(ui->messages,
              QStringList{"The export can not be saved over the data file itself. Please choose another file."});
    EXPECT_EQ(TempHome::readFile(home.dataFile()), before);
}

}  // namespace
