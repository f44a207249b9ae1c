/*
 * Checks the About, License and Restore Data buttons. A repeated click still leaves one window of
 * each kind, and while a reading is being edited only Restore Data refuses with a message.
 * Information windows are deleted before the fixture's TearDown deletes the main window.
 */
#include "formbind/controls/ComboBox.h"
#include "tests/windows/InfoWindows.h"
#include "tests/windows/MainWindowFixture.h"

#include <QPushButton>

namespace {

class MainWindowInfoCommandsTest : public MainWindowFixture {
protected:
    void TearDown() override {
        deleteInfoWindows();
        MainWindowFixture::TearDown();
    }
    // Hides the fixture's mouse-event click, so in this class click always means a programmatic
    // button click.
    static void click(Window1* window, const char* button) { find<QPushButton>(window, button)->click(); }
};

TEST_F(MainWindowInfoCommandsTest, EachButtonShowsOneWindowOfItsKind) {
    Window1* window = open();
    click(window, "btnAbout");
    click(window, "btnAbout");
    ASSERT_EQ(liveWindows<winAbout>().size(), 1);
    EXPECT_TRUE(liveWindows<winAbout>().first()->isVisible());
    // After the about window's Button1 is clicked, About shows the same window again.
    liveWindows<winAbout>().first()->Button1()->click();
    click(window, "btnAbout");
    EXPECT_TRUE(liveWindows<winAbout>().first()->isVisible());

    click(window, "btnLicense");
    click(window, "btnLicense");
    ASSERT_EQ(liveWindows<winLicense>().size(), 1);
    EXPECT_TRUE(liveWindows<winLicense>().first()->isVisible());

    click(window, "btnRestoreDataInstructions");
    click(window, "btnRestoreDataInstructions");
    ASSERT_EQ(liveWindows<winRestoreInstructions>().size(), 1);
    EXPECT_TRUE(liveWindows<winRestoreInstructions>().first()->isVisible());
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(MainWindowInfoCommandsTest, WhileAReadingIsEditedOnlyRestoreDataRefuses) {
    Window1* window = open();
    press(window, "New");
    // The entry box is enabled only while editing, so this confirms New took effect.
    ASSERT_TRUE(window->cmbMeasureType()->isEnabled());

    click(window, "btnRestoreDataInstructions");
    EXPECT_EQ(ui->messages, QStringList({"Please complete your editing or creating a reading first"}));
    EXPECT_TRUE(liveWindows<winRestoreInstructions>().isEmpty());

    click(window, "btnAbout");
    click(window, "btnLicense");
    EXPECT_TRUE(liveWindows<winAbout>().first()->isVisible());
    EXPECT_TRUE(liveWindows<winLicense>().first()->isVisible());
    // About and License added no message of their own.
    EXPECT_EQ(ui->messages.size(), 1);
}

}  // namespace
