/*
 * Tests the license window that `winLicense::instance()` shows. Its size, layout, button and full
 * text are checked line by line. While the window is open, `instance()` returns the same window
 * with its edits kept. OK destroys it, so the next `instance()` builds a fresh window with the
 * original text. `TearDown` deletes the info windows after each test, so no test is handed the
 * window another test opened or edited.
 */
#include "tests/support/RecordingUiServices.h"
#include "tests/windows/InfoWindows.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class LicenseWindowTest : public ::testing::Test {
protected:
    void TearDown() override { deleteInfoWindows(); }

    ScopedRecordingUi ui;
};

TEST_F(LicenseWindowTest, OpensShownWithItsSizeAndTheTermsLineByLine) {
    winLicense* license = winLicense::instance();
    EXPECT_TRUE(license->isVisible());
    EXPECT_EQ(license->windowTitle(), "License Agreement");
    EXPECT_EQ(license->size(), QSize(600, 576));
    EXPECT_EQ(license->minimumSize(), QSize(64, 64));
    EXPECT_TRUE(asksForNoWindowButtons(license));
    // The text area fills the width and leaves 39 pixels below it (576 - 39 = 537). The OK button
    // sits 95 pixels from the right edge and 33 from the bottom (600 - 95 = 505, 576 - 33 = 543).
    // The resize test checks that these offsets hold.
    EXPECT_EQ(license->txtLicense()->geometry(), QRect(0, 0, 600, 537));
    EXPECT_EQ(license->btnOK()->geometry(), QRect(505, 543, 84, 24));
    EXPECT_EQ(license->btnOK()->text(), "OK");
    EXPECT_EQ(license->btnOK()->palette().color(QPalette::Button), QColor(0x80, 0xFF, 0x80));
    // The text stays editable, which the edit-keeping test depends on.
    EXPECT_FALSE(license->txtLicense()->isReadOnly());

    const QString text = license->txtLicense()->toPlainText();
    // 21 newlines give 22 lines with no trailing newline, matching the 22 entries of the list
    // below.
    EXPECT_EQ(text.count('\n'), 21);
    EXPECT_EQ(text.split('\n'),
              QStringList({
                  "\U0001F4C4 Donationware License Agreement",
                  "",
                  "Software Title: Vantrel",
                  "Author: Velmorin",
                  "",
                  "Vantrel is donationware: it is free to use, and donations are welcome.",
                  "",
                  "\U0001F4A1 A donation is voluntary and supports further work on Vantrel.",
                  "",
                  "\u2696\uFE0F Terms of Use",
                  " - You may use Vantrel free of charge, for as long as you like.",
                  " - You may share unchanged copies of Vantrel free of charge.",
                  " - You may not sell Vantrel or pass it off as your own work.",
                  " - A donation buys no extra rights, features or support.",
                  "",
                  "\u26A0\uFE0F Disclaimer",
                  "Vantrel is provided \"as-is\", without warranty of any kind. The author is not liable for lost "
                  "data or any other damage from its use; keep backups.",
                  "",
                  "\U0001F4AC Contact",
                  "Questions, suggestions and bug reports are welcome:",
                  "\U0001F310 vantrel.example.org",
                  "\u2709\uFE0F support@vantrel.example.org",
              }));
}

TEST_F(LicenseWindowTest, OneWindowKeepsItsEditsUntilOkEndsIt) {
    winLicense* license = winLicense::instance();
    license->txtLicense()->setPlainText("edited");
    // A second `instance()` while the window lives neither reloads the text nor opens another
    // window.
    EXPECT_EQ(winLicense::instance(), license);
    EXPECT_EQ(license->txtLicense()->toPlainText(), "edited");

    license->btnOK()->click();
    // OK removes the window rather than hiding it: no live `winLicense` is left.
    EXPECT_TRUE(liveWindows<winLicense>().isEmpty());
    winLicense* again = winLicense::instance();
    EXPECT_TRUE(again->isVisible());
    EXPECT_TRUE(again->txtLicense()->toPlainText().startsWith("\U0001F4C4 Donationware License Agreement\n"));
}

TEST_F(LicenseWindowTest, ResizingStretchesTheTextAndKeepsOkInTheCorner) {
    winLicense* license = winLicense::instance();
    license->resize(800, 700);
    // At 800 by 700 the same offsets hold: height 700 - 39 = 661, x 800 - 95 = 705, y 700 - 33 =
    // 667.
    EXPECT_EQ(license->txtLicense()->geometry(), QRect(0, 0, 800, 661));
    EXPECT_EQ(license->btnOK()->geometry(), QRect(705, 667, 84, 24));
    // A resize below the 64 by 64 minimum is clamped to that minimum.
    license->resize(10, 10);
    EXPECT_EQ(license->size(), QSize(64, 64));
}

}  // namespace
