// Done leaves the keys where the user was: in the control that had them when it
// can still take them, else in the results list; never in the next control of
// the tab chain, which the save's turning the controls off would pass them to.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class KeysAfterDoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.waitForOpening());
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Edits the shown reading from `control`, typing a key there, and clicks Done.
    void editInAndDone(QWidget* control, Qt::Key typed) {
        window.press("Edit");
        control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control);
        QTest::keyClick(control, typed);
        clickDone();
    }
    void clickDone() {
        QTest::mouseClick(window.editing->segmentWidget(window.editing->ButtonIndex("Edit")), Qt::LeftButton);
    }
    // The editing button's segments the user can press, by their captions.
    std::string enabledButtons() const {
        QStringList enabled;
        for (const char* action : {"Delete", "New", "Undo", "Edit"})
            if (window.segmentEnabled(action)) enabled << (QString(action) == "Edit" ? window.editCaption() : action);
        return enabled.join(' ').toStdString();
    }

    TrackingDatabase db{TrackingDatabase::SQLite, TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
};

TEST_F(KeysAfterDoneTest, TheKeysStayInTheControlOrGoToTheList) {
    const struct {
        const char* name;
        QWidget* control;
        Qt::Key typed;
        QWidget* keysAfter;
    } cases[] = {
        {"a text field stays on, read-only", window.numAmount, Qt::Key_7, window.numAmount},
        {"a text area stays on, read-only", window.txtComments, Qt::Key_X, window.txtComments},
        {"a combo box is turned off", window.cmbActivity, Qt::Key_Y, window.list},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editInAndDone(c.control, c.typed);
        EXPECT_FALSE(window.connection->IsEditingRow());
        EXPECT_EQ(QApplication::focusWidget(), c.keysAfter);
    }
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// The message comes once the save has settled: the keys are back in the control and the
// buttons say that the edit goes on, while the user reads it and after.
TEST_F(KeysAfterDoneTest, AFailedSaveIsToldWithTheKeysBackInTheControlToTypeOn) {
    window.database()->ExecuteSQL("CREATE UNIQUE INDEX tracking_comment ON tracking (comment)");
    window.press("Edit");
    window.txtComments->setFocus();
    window.txtComments->setText("Pool");  // which another reading holds
    QWidget* keysWhenTold = nullptr;
    std::string buttonsWhenTold;
    ui->whenShown = [&](const QString&) {
        keysWhenTold = QApplication::focusWidget();
        buttonsWhenTold = enabledButtons();
    };
    clickDone();
    ui->whenShown = nullptr;
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(keysWhenTold, window.txtComments);
    EXPECT_EQ(buttonsWhenTold, "Delete New Undo Done");
    EXPECT_EQ(enabledButtons(), buttonsWhenTold);
    EXPECT_TRUE(window.connection->IsEditingRow());
    EXPECT_EQ(QApplication::focusWidget(), window.txtComments);
    QTest::keyClick(window.txtComments, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(window.txtComments, Qt::Key_S);
    EXPECT_EQ(window.txtComments->text(), "Pools");
}

// A control the write turns off passes the keys on along the tab chain; they are back in it before
// the message, once the failed save has made it editable again.
TEST_F(KeysAfterDoneTest, AControlTheWriteTurnedOffHasTheKeysBackBeforeTheMessage) {
    window.database()->ExecuteSQL("CREATE UNIQUE INDEX tracking_comment ON tracking (comment)");
    window.press("Edit");
    window.txtComments->setText("Pool");  // which another reading holds
    window.cmbActivity->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window.cmbActivity);
    QWidget* keysWhenTold = nullptr;
    ui->whenShown = [&](const QString&) { keysWhenTold = QApplication::focusWidget(); };
    clickDone();
    ui->whenShown = nullptr;
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(keysWhenTold, window.cmbActivity);
    EXPECT_EQ(QApplication::focusWidget(), window.cmbActivity);
}

}  // namespace
