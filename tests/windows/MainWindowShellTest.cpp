#include "app/App.h"
#include "app/MainMenuBar.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempHome.h"
#include "tests/support/Wait.h"
#include "windows/main/Window1.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

class MainWindowShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.provisionDataFile();
        App::instance().setMainWindowName = [](const QString& name) { Window1::instance()->showStoredName(name); };
    }
    void TearDown() override {
        if (Window1* window = openWindow()) delete window;
        App::instance().setMainWindowName = nullptr;
    }
    // The open main window without creating one.
    static Window1* openWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Window1*>(widget)) return window;
        return nullptr;
    }

    TempHome home;
    ScopedRecordingUi ui;
};

TEST_F(MainWindowShellTest, TheImplicitInstanceIsOneWindowWithItsTitle) {
    Window1* window = Window1::instance();
    EXPECT_EQ(window, Window1::instance());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Vantrel - By: Tessaly Software");
    EXPECT_EQ(window->txtName()->objectName(), "txtName");
}

TEST_F(MainWindowShellTest, EveryChangeOfTheNameFieldSetsMyName) {
    QLineEdit* name = Window1::instance()->txtName();
    name->setText("Alex");
    EXPECT_EQ(App::instance().myName, "Alex");
    name->clear();
    EXPECT_EQ(App::instance().myName, "");
}

TEST_F(MainWindowShellTest, ClosingWritesTheNameExactlyAndTheNextStartReadsItBack) {
    const QString names[] = {"Alex Morgan", "", "Tab\tinside", "Zoë ✓"};
    for (const QString& typed : names) {
        // The window the last start opened, with the name it read; a new one when it read none.
        Window1::instance()->txtName()->setText(typed);
        Window1::instance()->close();
        EXPECT_EQ(TempHome::readFile(home.settingsFile()), typed.toUtf8());
        delete openWindow();

        App::instance().myName = "stale";
        App::instance().Event_Opening();
        const QString expected = typed.section('\t', 0, 0);
        EXPECT_EQ(App::instance().myName, typed.isEmpty() ? "" : expected);
        if (!typed.isEmpty()) {
            ASSERT_NE(openWindow(), nullptr);
            EXPECT_EQ(openWindow()->txtName()->text(), expected);
        }
    }
    EXPECT_TRUE(ui->messages.isEmpty());
}

// Two copies of Vantrel on one data folder: the other copy stores its name while this one runs.
// A window whose name field holds the name it started with leaves that name in place.
TEST_F(MainWindowShellTest, AWindowWhoseNameWasNotChangedLeavesTheSettingsFileAsItIs) {
    home.writeSettings("Old Name");
    App::instance().Event_Opening();
    ASSERT_NE(openWindow(), nullptr);
    EXPECT_EQ(openWindow()->txtName()->text(), "Old Name");
    home.writeSettings("Name From A");
    openWindow()->txtName()->setText("Typed");
    openWindow()->txtName()->setText("Old Name");  // and typed back
    openWindow()->close();
    EXPECT_EQ(TempHome::readFile(home.settingsFile()), "Name From A");
    delete openWindow();

    // The first start, before the other copy stored a name: the empty field writes no file.
    ASSERT_TRUE(QFile::remove(home.settingsFile()));
    App::instance().Event_Opening();
    Window1::instance()->close();
    EXPECT_FALSE(QFile::exists(home.settingsFile()));
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(MainWindowShellTest, AFailedWriteIsReportedAndLeavesNoFilePosingAsTheName) {
    QDir(home.dataFolder()).removeRecursively();  // nowhere to write
    Window1::instance()->txtName()->setText("Alex");
    Window1::instance()->close();
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].startsWith("Error writing file: ")) << ui->messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(home.settingsFile()));
}

// The data folder's disk full when the window closes: the name stored before stays byte for
// byte, and the message names the settings file and the cause.
TEST_F(MainWindowShellTest, AFullDiskKeepsTheStoredNameAndNamesTheFileAndTheCause) {
    const QString aside = home.home() + "/Vantrel.sqlite";
    ASSERT_TRUE(QFile::copy(home.dataFile(), aside));
    SmallFileSystem disk(SmallFileSystem::pagesOf(QFileInfo(aside).size()) + 4, home.dataFolder());
    SKIP_UNLESS_MOUNTED(disk);
    ASSERT_TRUE(QFile::copy(aside, home.dataFile()));
    home.writeSettings("OldName");
    Window1::instance()->txtName()->setText("NewName");
    ASSERT_TRUE(disk.fill());
    Window1::instance()->close();
    EXPECT_EQ(TempHome::readFile(home.settingsFile()), "OldName");
    EXPECT_EQ(ui->messages.join('\n').toStdString(), ("Error writing file: The settings file " + home.settingsFile() +
                                                      " could not be written: No space left on device.")
                                                         .toStdString());
    EXPECT_EQ(QDir(home.dataFolder()).entryList({".*.part-*"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(MainWindowShellTest, QuitFromTheMenuGoesThroughTheWindowsClosing) {
    QPointer<Window1> window = Window1::instance();
    window->txtName()->setText("Quitter");
    window->menuBar()->findChild<QAction*>("FileQuit")->trigger();
    EXPECT_TRUE(waitUntil([&] { return !window || !window->isVisible(); }));
    EXPECT_EQ(TempHome::readFile(home.settingsFile()), "Quitter");
}

}  // namespace
