/*
 * Tests App::Event_Opening against a temporary home: the template copied on the first start, an
 * existing data file left alone, a missing template or an unmakeable folder reported, and the name
 * read from the settings file. ScopedRecordingUi collects the messages shown, and the fixture
 * swaps setMainWindowName for a recorder so each name handed to the window lands in shownNames.
 * Setting myName to "before" lets each test tell whether opening changed the name.
 */
#include "app/App.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The opening work of each start, against a temporary HOME; the main window's
// name field is replaced by a recorder.
class ProvisioningTest : public ::testing::Test {
protected:
    void SetUp() override {
        app().myName = "before";
        app().setMainWindowName = [this](const QString& name) { shownNames << name; };
    }
    // The recorder captures this, which dies with the fixture, so the hook is cleared before the
    // App singleton outlives it.
    void TearDown() override { app().setMainWindowName = nullptr; }

    static App& app() { return App::instance(); }

    TempHome home;
    ScopedRecordingUi ui;
    QStringList shownNames;
};

TEST_F(ProvisioningTest, TheFirstStartCopiesTheTemplateByteForByte) {
    // No settings file is written, so the name must stay as cleared here and nothing is shown.
    app().myName.clear();
    app().Event_Opening();
    ASSERT_TRUE(QFile::exists(home.dataFile()));
    // The copy is compared byte for byte with the template in the resources folder.
    EXPECT_EQ(TempHome::readFile(home.dataFile()), TempHome::readFile(home.resources() + "/Vantrel.sqlite"));
    EXPECT_TRUE(ui->messages.isEmpty());
    EXPECT_EQ(app().myName, "");
    EXPECT_TRUE(shownNames.isEmpty());
}

TEST_F(ProvisioningTest, AnExistingDataFileIsNeverReplaced) {
    QDir().mkpath(home.dataFolder());
    QFile data(home.dataFile());
    data.open(QIODevice::WriteOnly);
    data.write("the user's readings");
    data.close();
    app().Event_Opening();
    EXPECT_EQ(TempHome::readFile(home.dataFile()), "the user's readings");
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(ProvisioningTest, AMissingTemplateIsReportedOnEveryStart) {
    QFile::remove(home.resources() + "/Vantrel.sqlite");
    home.writeSettings("Sam");
    app().Event_Opening();
    EXPECT_EQ(ui->messages, (QStringList{"Source database not found!", "Source file does not exist."}));
    EXPECT_FALSE(QFile::exists(home.dataFile()));
    EXPECT_EQ(app().myName, "Sam");  // the settings file is still read

    // Once a data file exists, only the first message repeats: the second appears only while the
    // data file is missing too.
    ui->messages.clear();
    QFile(home.dataFile()).open(QIODevice::WriteOnly);
    app().Event_Opening();
    EXPECT_EQ(ui->messages, QStringList{"Source database not found!"});
}

TEST_F(ProvisioningTest, AFolderThatCannotBeCreatedEndsTheOpeningBeforeTheSettings) {
    // Documents is a regular file, so no folder can be made inside it.
    QDir(home.documents()).removeRecursively();
    QFile blocker(home.documents());
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    app().Event_Opening();
    EXPECT_EQ(ui->messages, QStringList{"Error creating folder: The folder " +
                                        QDir::toNativeSeparators(home.dataFolder()) +
                                        " cannot be created: Not a directory."});
    // Opening stops before the settings are read, so the name keeps the value SetUp gave it.
    EXPECT_EQ(app().myName, "before");
}

// A file of the user's where the data folder should be: one message names it, nothing reads
// or writes it, and the settings are not read.
TEST_F(ProvisioningTest, AFileWhereTheDataFolderShouldBeIsNamedAndLeftAsItIs) {
    ASSERT_TRUE(TempHome::writeFile(home.dataFolder(), "the user's file"));
    app().Event_Opening();
    EXPECT_EQ(ui->messages, QStringList{"Error creating folder: A file stands where Vantrel's data folder should be: " +
                                        QDir::toNativeSeparators(home.dataFolder()) +
                                        ". Vantrel leaves that file as it is: move or rename it, then start "
                                        "Vantrel again. Until then, the commands that need the data are turned off."});
    EXPECT_EQ(TempHome::readFile(home.dataFolder()), "the user's file");
    EXPECT_EQ(app().myName, "before");
}

// Each case writes the settings file afresh and resets the name first. Example: "Sam\tsomething
// else\tmore" gives "Sam"; "\tafter a tab" gives an empty name that is still shown; an empty file
// also gives an empty name but shows nothing; a trailing newline is kept.
TEST_F(ProvisioningTest, TheNameIsTheSettingsTextBeforeTheFirstTab) {
    struct Case {
        QByteArray content;
        QString name;
        bool shown;
    };
    const Case cases[] = {
        {"Sam Smith", "Sam Smith", true},
        {"Sam\tsomething else\tmore", "Sam", true},
        {"\tafter a tab", "", true},
        {"Line end kept\n", "Line end kept\n", true},
        {"Zoë", "Zoë", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        home.writeSettings(c.content);
        app().myName = "before";
        shownNames.clear();
        app().Event_Opening();
        // The streamed content names the failing case in the test output.
        EXPECT_EQ(app().myName, c.name) << c.content.toStdString();
        EXPECT_EQ(shownNames, c.shown ? QStringList{c.name} : QStringList{}) << c.content.toStdString();
    }
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(ProvisioningTest, NoSettingsFileLeavesTheNameAsItWas) {
    app().Event_Opening();
    EXPECT_EQ(app().myName, "before");
    EXPECT_TRUE(shownNames.isEmpty());
}

TEST_F(ProvisioningTest, AnUnreadableSettingsFileIsReportedAndGivesNoName) {
    // A folder at the settings path makes the read fail: one message, the name cleared to ""
    // rather than kept, and nothing shown.
    QDir().mkpath(home.settingsFile());  // a folder where the file should be
    app().Event_Opening();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].startsWith("Error reading file: ")) << ui->messages[0].toStdString();
    EXPECT_EQ(app().myName, "");
    EXPECT_TRUE(shownNames.isEmpty());
}

}  // namespace
