/*
 * Tests the restore instructions window: its layout, its text built around the data file path, the
 * copy button, the single instance and resizing. No data file is provisioned, since the window
 * only shows the path where one belongs under the documents folder. TearDown deletes the info
 * windows so that every test calls instance() on a fresh window.
 */
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TempHome.h"
#include "tests/windows/InfoWindows.h"

#include <QDir>
#include <QPushButton>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

class RestoreInstructionsWindowTest : public ::testing::Test {
protected:
    // Without this, a window left by one test would be the instance of the next.
    void TearDown() override { deleteInfoWindows(); }
    // No data file or folder is provisioned: the path is shown and copied all the same.
    QString dataFile() const { return QDir(home.documents()).filePath("Vantrel/Vantrel.sqlite"); }

    TempHome home;
    ScopedRecordingUi ui;
};

TEST_F(RestoreInstructionsWindowTest, OpensShownWithItsSizeAndTheInstructionAndPath) {
    winRestoreInstructions* window = winRestoreInstructions::instance();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Restore Instructions");
    // At 972 × 226 the text area takes the full width and 194 pixels of height; both buttons sit 3
    // pixels below it at y 197.
    EXPECT_EQ(window->size(), QSize(972, 226));
    EXPECT_EQ(window->minimumSize(), QSize(64, 64));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(window->TextArea1()->geometry(), QRect(0, 0, 972, 194));
    EXPECT_EQ(window->btnCopyPath()->geometry(), QRect(793, 197, 80, 22));
    // The OK button's right edge, 885 + 80, leaves a 7-pixel margin to 972, and Copy Path sits 12
    // pixels to its left at 793.
    EXPECT_EQ(window->btnOk()->geometry(), QRect(885, 197, 80, 22));
    EXPECT_EQ(window->btnCopyPath()->text(), "Copy Path");
    EXPECT_EQ(window->btnOk()->text(), "OK");

    // The static builder is checked with an arbitrary path, which shows that two carriage returns
    // separate the instruction from the path.
    EXPECT_EQ(winRestoreInstructions::InstructionText("/p/Vantrel.sqlite"),
              "When the program is not running, copy your backed up data file to:\r\r/p/Vantrel.sqlite");
    // Each carriage return parts two lines of the shown text.
    const QTextDocument* shown = window->TextArea1()->document();
    // Three blocks: the instruction, the empty line between the two carriage returns, and the
    // path.
    ASSERT_EQ(shown->blockCount(), 3);
    EXPECT_EQ(shown->findBlockByNumber(0).text(), "When the program is not running, copy your backed up data file to:");
    EXPECT_EQ(shown->findBlockByNumber(1).text(), "");
    EXPECT_EQ(shown->findBlockByNumber(2).text(), dataFile());
}

TEST_F(RestoreInstructionsWindowTest, CopyPathCopiesExactlyThePathWhateverTheTextSays) {
    winRestoreInstructions* window = winRestoreInstructions::instance();
    // Replacing the shown text proves that the copied path does not come from the text area.
    window->TextArea1()->setPlainText("something else");
    window->btnCopyPath()->click();
    EXPECT_EQ(ui->clipboard, dataFile());
    // Copying leaves the window open.
    EXPECT_TRUE(window->isVisible());
}

TEST_F(RestoreInstructionsWindowTest, OneWindowUntilOkOrTheTitleBarClosesIt) {
    winRestoreInstructions* window = winRestoreInstructions::instance();
    window->TextArea1()->setPlainText("edited");
    // A second request returns the same window, so an edit to its text survives.
    EXPECT_EQ(winRestoreInstructions::instance(), window);
    EXPECT_EQ(window->TextArea1()->toPlainText(), "edited");

    // The unary plus turns each lambda into a plain function pointer, so both closers have one
    // type for the initializer list.
    const auto closers = {+[](winRestoreInstructions* w) { w->btnOk()->click(); },
                          +[](winRestoreInstructions* w) { w->close(); }};
    for (auto closeIt : closers) {
        closeIt(winRestoreInstructions::instance());
        // Either way of closing ends the window, not just hides it.
        EXPECT_TRUE(liveWindows<winRestoreInstructions>().isEmpty());
        winRestoreInstructions* again = winRestoreInstructions::instance();
        // The new window shows the path again rather than the earlier edit.
        EXPECT_EQ(again->TextArea1()->document()->lastBlock().text(), dataFile());
        EXPECT_EQ(liveWindows<winRestoreInstructions>().size(), 1);
    }
}

TEST_F(RestoreInstructionsWindowTest, ResizingStretchesTheTextAndKeepsTheButtonsInTheCorner) {
    winRestoreInstructions* window = winRestoreInstructions::instance();
    window->resize(1072, 326);
    // Growing by 100 in each direction widens and heightens the text area by 100, while the
    // buttons move by 100 and keep their 7-pixel right margin (1072 − 985 − 80).
    EXPECT_EQ(window->TextArea1()->geometry(), QRect(0, 0, 1072, 294));
    EXPECT_EQ(window->btnCopyPath()->geometry(), QRect(893, 297, 80, 22));
    EXPECT_EQ(window->btnOk()->geometry(), QRect(985, 297, 80, 22));
}

}  // namespace
