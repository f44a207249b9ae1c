// A data file that is no readings' database: the window says which file and what to do,
// offers only what needs no data, and leaves the file's bytes as they were.
#include "tests/windows/MainWindowFixture.h"

#include "app/App.h"
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/EditingButton.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "platform/ui/CustomButton.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kRestoreAdvice =
    "If you have a backup, quit Vantrel, copy the backup over this file and start Vantrel again; \"Restore Data\" "
    "shows the path and copies it. Without a backup, move this file elsewhere: Vantrel then starts with an empty "
    "data file.";

class MainWindowDataFileTest : public MainWindowFixture {
protected:
    // Opens the main window and runs the event loop until its connection's deferred opening has run.
    Window1* openOver(const QByteArray& content) {
        EXPECT_TRUE(TempHome::writeFile(home.dataFile(), content));
        Window1* window = Window1::instance();
        bool opened = false;
        QObject guard;
        QObject::connect(window->TrackingConnection(), &FormBind::TableConnection::Opening, &guard,
                         [&] { opened = true; });
        EXPECT_TRUE(waitUntil([&] { return opened; }));
        EXPECT_TRUE(handlePostedEvents());
        return window;
    }

    static void expectOnlyWhatNeedsNoData(Window1* window) {
        EXPECT_EQ(window->SearchResults()->RowCount(), 0);
        for (QWidget* command : std::initializer_list<QWidget*>{
                 window->SearchTracking(), find(window, "btnRefresh"), window->SearchResults(),
                 window->EditingButton1(), window->btnBackupData(), window->btnReportToPDF(),
                 window->btnExportToExcel(), window->btnReportToPDFFilter(), window->btnPrintReportFilter(),
                 window->btnExportToExcelFilter()})
            EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
        // Turned off, the refresh button looks so, though its caption is black while it can be pressed.
        const QPalette refresh = find(window, "btnRefresh")->palette();
        EXPECT_NE(refresh.color(QPalette::Disabled, QPalette::ButtonText), refresh.color(QPalette::Active, QPalette::ButtonText));
        for (QWidget* command : std::initializer_list<QWidget*>{window->btnRestoreDataInstructions(),
                                                                window->btnAbout(), window->btnLicense(),
                                                                window->txtName()})
            EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
    }
};

TEST_F(MainWindowDataFileTest, TheStartTellsWhichFileAndWhatToDoAndOffersOnlyWhatNeedsNoData) {
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i) garbage += char((i * 37 + 11) % 256);
    const struct {
        const char* what;
        QByteArray content;
        QString cause;
    } cases[] = {
        {"garbage bytes", garbage, "file is not a database"},
        {"an empty file", "", "no such table: Tracking"},  // SQLite reads it as a database without tables
    };
    const QString notADatabase = "The data file " + QDir::toNativeSeparators(home.dataFile()) +
                                 " cannot be read as a database: file is not a database. " + kRestoreAdvice;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui->messages.clear();
        Window1* window = openOver(c.content);

        ASSERT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
        const QString& message = ui->messages.first();
        EXPECT_TRUE(message.contains("\n" + QDir::toNativeSeparators(home.dataFile()) + "\n")) << message.toStdString();
        EXPECT_TRUE(message.contains("Database Error: " + c.cause)) << message.toStdString();
        EXPECT_TRUE(message.contains("\n\n" + kRestoreAdvice + "\n\n")) << message.toStdString();

        expectOnlyWhatNeedsNoData(window);

        // A search asked for all the same is one failure, told once.
        ui->messages.clear();
        window->SearchTracking()->Search();
        EXPECT_EQ(ui->messages,
                  QStringList{"Database Error: " + (c.cause == "file is not a database" ? notADatabase : c.cause)});

        window->txtName()->setText("Dana");
        window->close();
        EXPECT_EQ(TempHome::readFile(home.dataFile()), c.content);
        EXPECT_EQ(TempHome::readFile(home.settingsFile()), "Dana");
        EXPECT_EQ(QDir(home.dataFolder()).entryList(QDir::Files), (QStringList{"Vantrel.dta", "Vantrel.sqlite"}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the next case opens a new window
    }
}

// A file of the user's where the data folder should be: the start says so in one message that
// names it, the window offers only what needs no data, and the file stays as it was.
TEST_F(MainWindowDataFileTest, AFileWhereTheDataFolderShouldBeIsToldOnceAndLeftAsItIs) {
    ASSERT_TRUE(QDir(home.dataFolder()).removeRecursively());
    ASSERT_TRUE(TempHome::writeFile(home.dataFolder(), "the user's file"));
    App::instance().Event_Opening();
    Window1* window = Window1::instance();
    bool opened = false;
    QObject guard;
    QObject::connect(window->TrackingConnection(), &FormBind::TableConnection::Opening, &guard, [&] { opened = true; });
    ASSERT_TRUE(waitUntil([&] { return opened; }));
    ASSERT_TRUE(handlePostedEvents());

    EXPECT_EQ(ui->messages, QStringList{"Error creating folder: A file stands where Vantrel's data folder should be: " +
                                        QDir::toNativeSeparators(home.dataFolder()) +
                                        ". Vantrel leaves that file as it is: move or rename it, then start "
                                        "Vantrel again. Until then, the commands that need the data are turned off."});
    expectOnlyWhatNeedsNoData(window);
    window->close();
    EXPECT_EQ(TempHome::readFile(home.dataFolder()), "the user's file");
    EXPECT_EQ(QDir(home.documents()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Vantrel"});
}

// Another file written over the data file while the window runs (a report printed over it by hand):
// the next click in the list names the file and says how to put a backup back, as the start does.
TEST_F(MainWindowDataFileTest, AFileThatStopsBeingADatabaseWhileTheWindowRunsIsNamedWithTheAdvice) {
    Window1* window = open();
    ASSERT_TRUE(TempHome::writeFile(home.dataFile(), "%PDF-1.4\n" + QByteArray(4096, 'x') + "\n%%EOF\n"));
    ui->messages.clear();
    clickListRow(window, 1);
    EXPECT_EQ(ui->messages, QStringList{"The data file " + QDir::toNativeSeparators(home.dataFile()) +
                                        " cannot be read as a database: file is not a database. " + kRestoreAdvice});
}

}  // namespace
