/*
 * Tests the winAbout singleton window through the fixture: it is built hidden with fixed
 * placements and texts, the version shows each number whole, and OK and closing only hide it.
 * Presses on the link or picture each ask the recording UI to browse once, and the licence button
 * keeps at most one winLicense alive. TempHome provides the resources the pictures come from, and
 * ScopedRecordingUi collects browsed addresses and messages. TearDown deletes every info window,
 * so each test starts without one.
 */
#include "app/App.h"
#include "platform/ui/PressableLabel.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TempHome.h"
#include "tests/windows/InfoWindows.h"
#include "windows/info/MakerAddresses.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class AboutWindowTest : public ::testing::Test {
protected:
    // This runs before the members are destroyed, so the windows go while the temporary home and
    // the recording UI still exist.
    void TearDown() override { deleteInfoWindows(); }

    TempHome home;  // holds the pictures
    ScopedRecordingUi ui;
};

TEST_F(AboutWindowTest, IsBuiltHiddenWithItsSizeControlsAndTexts) {
    winAbout* about = winAbout::instance();
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), "About");
    EXPECT_EQ(about->size(), QSize(234, 398));
    // Equal minimum and maximum sizes fix the window's size.
    EXPECT_EQ(about->minimumSize(), about->maximumSize());  // cannot be resized
    EXPECT_TRUE(asksForNoWindowButtons(about));

    const struct {
        QWidget* control;
        QRect rect;
    } placements[] = {
        {about->lblProgramName(), {10, 7, 212, 35}},  {about->lblVersionNumber(), {10, 54, 212, 27}},
        {about->lblCopywrite(), {10, 93, 212, 59}},   {about->Button1(), {81, 356, 80, 22}},
        {about->lblLink(), {20, 198, 200, 20}},       {about->imgDonate(), {24, 239, 190, 105}},
        {about->btnLicense(), {52, 164, 130, 22}},
    };
    // The object name identifies which control is misplaced when a placement differs.
    for (const auto& p : placements) EXPECT_EQ(p.control->geometry(), p.rect) << p.control->objectName().toStdString();

    EXPECT_EQ(about->lblProgramName()->text(), "Vantrel");
    EXPECT_EQ(about->lblVersionNumber()->text(), "1.4.0");
    // Three lines with no trailing newline; a trailing newline would add an empty fourth part to
    // the split.
    EXPECT_EQ(about->lblCopywrite()->text().split('\n').size(), 3);
    EXPECT_FALSE(about->lblCopywrite()->text().endsWith('\n'));
    EXPECT_EQ(about->lblLink()->text(), "vantrel.example.org");
    EXPECT_TRUE(about->lblLink()->font().underline());
    EXPECT_EQ(about->lblLink()->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(about->imgDonate()->pixmap().size(), QSize(190, 105));
    EXPECT_EQ(about->Button1()->text(), "OK");
    EXPECT_EQ(about->btnLicense()->text(), "License Agreement");
}

TEST_F(AboutWindowTest, TheVersionShowsEachNumberWhole) {
    App& app = App::instance();
    const int minor = app.MinorVersion;
    // This takes effect because TearDown deleted any earlier window, so instance() builds the
    // label with the changed number.
    app.MinorVersion = 10;
    const QString shown = winAbout::instance()->lblVersionNumber()->text();
    // The version is restored before the check, so a failing expectation cannot pass the changed
    // number on to other tests.
    app.MinorVersion = minor;
    EXPECT_EQ(shown, "1.10.0");
}

TEST_F(AboutWindowTest, OkAndTheTitleBarOnlyHideTheOneWindow) {
    winAbout* about = winAbout::instance();
    about->show();
    // A text that opening would overwrite shows whether the window was built again.
    about->lblProgramName()->setText("kept");
    about->Button1()->click();
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(winAbout::instance(), about);

    about->show();
    // A false return means the close was refused and the window was only hidden.
    EXPECT_FALSE(about->close());  // a window manager that offers a close button anyway
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(winAbout::instance(), about);
    // liveWindows first runs pending deferred deletions, so a window scheduled for deletion would
    // not be counted.
    EXPECT_EQ(liveWindows<winAbout>().size(), 1);
    EXPECT_EQ(about->lblProgramName()->text(), "kept");
}

TEST_F(AboutWindowTest, EachPressOnTheLinkOrThePictureOpensItsPageOnce) {
    winAbout* about = winAbout::instance();
    pressMouse(about->lblLink(), {1, 1});
    // A press near either end of the link opens the page, so the whole label responds.
    pressMouse(about->lblLink(), {190, 15});
    pressMouse(about->imgDonate(), {100, 50});
    EXPECT_EQ(ui->browsed, QStringList({"https://vantrel.example.org", "https://vantrel.example.org",
                                       "https://vantrel.example.org/donate"}));
    EXPECT_EQ(MakerAddresses::donationUrl(), "https://vantrel.example.org/donate");
    EXPECT_FALSE(about->lblLink()->MouseDown(0, 0));
    EXPECT_FALSE(about->imgDonate()->MouseDown(0, 0));
    EXPECT_TRUE(ui->messages.isEmpty());

    ui->browserStarts = false;
    // With browserStarts false, the press reports one message naming the address instead of
    // recording a browse.
    pressMouse(about->imgDonate(), {100, 50});
    EXPECT_EQ(ui->messages,
              QStringList({"No web browser could be started to show https://vantrel.example.org/donate."}));
}

TEST_F(AboutWindowTest, LicenseAgreementShowsOneLicenceWindowAndANewOneAfterItsOk) {
    winAbout* about = winAbout::instance();
    about->show();
    about->btnLicense()->click();
    // A second click while the licence window is open does not create another one.
    about->btnLicense()->click();
    ASSERT_EQ(liveWindows<winLicense>().size(), 1);
    winLicense* license = liveWindows<winLicense>().first();
    EXPECT_TRUE(license->isVisible());
    EXPECT_TRUE(about->isVisible());

    license->btnOK()->click();
    // OK removes the licence window, so the next click creates a new one.
    EXPECT_TRUE(liveWindows<winLicense>().isEmpty());
    about->btnLicense()->click();
    ASSERT_EQ(liveWindows<winLicense>().size(), 1);
    EXPECT_TRUE(liveWindows<winLicense>().first()->isVisible());
}

}  // namespace
