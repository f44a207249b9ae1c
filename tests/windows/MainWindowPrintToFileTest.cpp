// Print Report with the printer dialog's "Print to File (PDF)", through Qt's real dialog answered
// from the test as a user answers it: the data file, by whatever name leads to it, is refused
// before anything is drawn; another file is replaced by the whole report, or kept as it was when
// the pages cannot be written.
#include "tests/windows/MainWindowFixture.h"

#include "formbind/controls/QueryRowsListBox.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CustomButton.h"
#include "platform/ui/QtUiServices.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/Wait.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <unistd.h>

namespace {

const QString kRefusal = "The PDF report can not be saved over the data file itself. Please choose another file.";

class MainWindowPrintToFileTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (qEnvironmentVariable("VANTREL_TEST_PRINTED").isEmpty()) GTEST_SKIP() << "no test printer (scripts/test.sh starts one)";
        // The sample readings of 1 to 5 March 2026 lie in the period that ends on the clock's day.
        ui->clock = QDateTime(QDate(2026, 3, 5), QTime(16, 0));
        ui->printerDialog = [](QPrinter& printer) { return ui::QtUiServices().showPrinterDialog(printer); };
        window = open();
    }

    // Presses Print Report, chooses "Print to File (PDF)" in the dialog with `file` as its output
    // file and presses Print; Qt's question whether to overwrite a file that exists is answered Yes.
    void printToFile(const QString& file) {
        ui->messages.clear();
        asked_.clear();
        QPointer<QTimer> overwrite;
        ModalDialogs::whenShown(ModalDialogs::isPrintDialog, [&](QDialog& dialog) {
            auto* printers = dialog.findChild<QComboBox*>("printers");
            printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
            dialog.findChild<QLineEdit*>("filename")->setText(file);
            overwrite = ModalDialogs::whenShown(
                [](QWidget& shown) { return qobject_cast<QMessageBox*>(&shown) != nullptr; },
                [&](QDialog& question) {
                    auto& box = static_cast<QMessageBox&>(question);
                    asked_ = box.text();
                    box.button(QMessageBox::Yes)->click();
                });
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        find<CustomButton>(window, "btnPrintReport")->click();
        // The print's work runs off the user-interface thread; its end hides the overlay.
        EXPECT_TRUE(waitUntil([&] { return window->CanvasWorking()->isHidden(); }, 60000));
        delete overwrite;
    }

    QStringList partFiles(const QString& folder) const {
        return QDir(folder).entryList({".*.part-*"}, QDir::Files | QDir::Hidden);
    }

    Window1* window = nullptr;
    QString asked_;  // Qt's overwrite question, when it asked
};

TEST_F(MainWindowPrintToFileTest, TheDataFileIsRefusedByEveryNameThatLeadsToItAndStaysAsItWas) {
    const QByteArray before = TempHome::readFile(home.dataFile());
    const QString symbolicLink = QDir(home.documents()).filePath("Readings link.sqlite");
    ASSERT_TRUE(QFile::link(home.dataFile(), symbolicLink));
    const QString hardLink = QDir(home.documents()).filePath("Readings copy.sqlite");
    ASSERT_EQ(::link(QFile::encodeName(home.dataFile()).constData(), QFile::encodeName(hardLink).constData()), 0);
    const struct {
        const char* what;
        QString path;
    } cases[] = {
        {"the data file", home.dataFile()},
        {"a symbolic link to it", symbolicLink},
        {"a hard link to it", hardLink},
        {"its path through its folder's parent", home.dataFolder() + "/../Vantrel/Vantrel.sqlite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        printToFile(c.path);
        EXPECT_TRUE(asked_.contains("already exists")) << asked_.toStdString();
        EXPECT_EQ(ui->messages, QStringList{kRefusal});
        EXPECT_EQ(TempHome::readFile(home.dataFile()), before);
        EXPECT_EQ(partFiles(home.dataFolder()), QStringList());
        EXPECT_EQ(partFiles(home.documents()), QStringList());
    }
    // The readings are still there to be shown.
    ui->messages.clear();
    clickListRow(window, 1);
    EXPECT_EQ(ui->messages, QStringList());
    EXPECT_EQ(window->SearchResults()->RowCount(), sampleReadings().size());
}

TEST_F(MainWindowPrintToFileTest, AnotherFileIsReplacedByTheWholeReport) {
    const QString target = QDir(home.documents()).filePath("Report.pdf");
    ASSERT_TRUE(TempHome::writeFile(target, "an older report"));
    printToFile(target);
    EXPECT_TRUE(asked_.contains("already exists")) << asked_.toStdString();
    EXPECT_EQ(ui->messages, QStringList());
    EXPECT_EQ(PdfReadBack::dateTimes(target), QStringList({"2026-03-01 07:15:00", "2026-03-02 18:40:00",
                                                           "2026-03-04 06:05:00", "2026-03-05 12:30:00"}));
    EXPECT_EQ(partFiles(home.documents()), QStringList());
}

// The chosen file's disk is full: the message names the file and the cause, and the file holds
// what it held.
TEST_F(MainWindowPrintToFileTest, PagesThatCannotBeWrittenLeaveTheFileAsItWas) {
    const QString folder = QDir(home.documents()).filePath("Prints");
    ASSERT_TRUE(QDir().mkpath(folder));
    SmallFileSystem disk(4, folder);
    SKIP_UNLESS_MOUNTED(disk);
    const QString target = disk.filePath("Report.pdf");
    ASSERT_TRUE(TempHome::writeFile(target, "an older report"));
    ASSERT_TRUE(disk.fill());
    printToFile(target);
    EXPECT_EQ(ui->messages, QStringList{"Error: The report could not be printed to " + target +
                                        ": No space left on device."});
    EXPECT_EQ(TempHome::readFile(target), "an older report");
    EXPECT_EQ(partFiles(folder), QStringList());
}

}  // namespace
