// Closing the main window while the form holds unsaved changes, however the close comes: the
// same "Unsaved Changes" question as every other way of leaving the reading. Continue closes
// the window and drops the edit; Cancel keeps the window and the edit.
#include "tests/windows/MainWindowFixture.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "formbind/controls/TextArea.h"
#include "tests/support/Wait.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <functional>

namespace {

const QString kUnsavedQuestion = "question: You have unsaved changes.";

class MainWindowCloseTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        window = open();
        window->txtName()->setText("Closer");
    }

    QString storedComment() const { return storedText("Comment", "2026-03-01 07:15:00"); }

    // Whether the window is gone or hidden once the close has had its turn.
    bool closed() {
        EXPECT_TRUE(handlePostedEvents());
        return !window || !window->isVisible();
    }

    QPointer<Window1> window;
};

// The ways a user or the desktop closes the window; the quit command and its shortcut close
// every window once the event loop turns.
const struct Way {
    const char* what;
    std::function<void(Window1*)> close;
} kWays[] = {
    {"the window's close button", [](Window1* w) { w->windowHandle()->close(); }},
    {"Ctrl+Q",
     [](Window1* w) {
         ASSERT_TRUE(QTest::qWaitForWindowActive(w));
         QTest::keySequence(w, w->menuBar()->findChild<QAction*>("FileQuit")->shortcut());
     }},
    {"the menu's Quit", [](Window1* w) { w->menuBar()->findChild<QAction*>("FileQuit")->trigger(); }},
    {"the application closing every window (the session ending)", [](Window1*) { QApplication::closeAllWindows(); }},
};

TEST_F(MainWindowCloseTest, CancelKeepsTheWindowAndTheEditHoweverTheCloseComes) {
    press(window, "Edit");
    window->txtComments()->setText("Typed before closing");
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.what);
        ui->events.clear();
        ui->questions.clear();
        way.close(window);
        ASSERT_TRUE(waitUntil([&] { return !ui->questions.isEmpty() || !window; }));
        EXPECT_FALSE(closed());
        EXPECT_EQ(ui->events, (QStringList{"beep", kUnsavedQuestion}));
        ASSERT_EQ(ui->questions.size(), 1);
        const ui::Question& asked = ui->questions[0];
        EXPECT_EQ(asked.title, "Unsaved Changes");
        EXPECT_EQ(asked.explanation, "If you continue, your changes will not be saved.");
        EXPECT_EQ(asked.actionCaption, "Continue");
        EXPECT_EQ(asked.cancelCaption, "Cancel");
        EXPECT_FALSE(asked.actionIsDefault);
        // The edit goes on with what was typed, for a Done.
        EXPECT_TRUE(window->TrackingConnection()->IsEditingRow());
        EXPECT_EQ(window->txtComments()->text(), "Typed before closing");
        EXPECT_FALSE(QFile::exists(home.settingsFile()));
    }
    press(window, "Done");
    EXPECT_EQ(storedComment(), "Typed before closing");
}

TEST_F(MainWindowCloseTest, ContinueClosesTheWindowAndDropsTheEditHoweverTheCloseComes) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.what);
        if (!window) window = open({});
        window->txtName()->setText("Closer");
        press(window, "Edit");
        window->txtComments()->setText("Dropped on closing");
        ui->events.clear();
        ui->answers.enqueue(ui::Answer::Action);
        way.close(window);
        ASSERT_TRUE(waitUntil([&] { return !window || !window->isVisible(); }));
        EXPECT_EQ(ui->events, (QStringList{"beep", kUnsavedQuestion}));
        // The window closed as it always does: the name stored, nothing of the edit.
        EXPECT_EQ(TempHome::readFile(home.settingsFile()), "Closer");
        EXPECT_EQ(storedComment(), "Park loop");
        ASSERT_TRUE(QFile::remove(home.settingsFile()));
        delete window;
    }
}

// A new reading with values typed is an edit too; a form with nothing to lose asks nothing.
TEST_F(MainWindowCloseTest, ANewReadingAsksAndAFormWithNothingToLoseClosesAtOnce) {
    press(window, "New");
    window->cmbMeasureType()->setCurrentText("Steps");
    EXPECT_FALSE(window->close());
    EXPECT_EQ(ui->events, (QStringList{"beep", kUnsavedQuestion}));
    EXPECT_TRUE(window->TrackingConnection()->IsNewRowPending());
    EXPECT_EQ(window->cmbMeasureType()->currentText(), "Steps");

    press(window, "Undo");
    window->SearchResults()->setSelectedRowIndex(0);
    press(window, "Edit");  // an edit that changed nothing
    ui->events.clear();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(ui->events.isEmpty()) << ui->events.join("; ").toStdString();
    EXPECT_EQ(TempHome::readFile(home.settingsFile()), "Closer");
}

// A second close while the question waits (the session ending meanwhile) is refused: one
// question, and its answer decides.
TEST_F(MainWindowCloseTest, ACloseWhileTheQuestionWaitsIsRefused) {
    press(window, "Edit");
    window->txtComments()->setText("Kept");
    bool refusedWhileAsking = false;
    ui->whenShown = [&](const QString&) {
        ui->whenShown = nullptr;
        QApplication::closeAllWindows();
        refusedWhileAsking = window && window->isVisible();
    };
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(refusedWhileAsking);
    EXPECT_EQ(ui->events, (QStringList{"beep", kUnsavedQuestion}));
    EXPECT_FALSE(closed());
    EXPECT_EQ(window->txtComments()->text(), "Kept");
}

// A search typed within the typing's pause, then a close answered Continue whose settings write
// fails: the close asks nothing more, over the window's message or after it, and the window goes.
TEST_F(MainWindowCloseTest, AConfirmedCloseAsksNothingMoreOverItsMessage) {
    press(window, "Edit");
    window->txtComments()->setText("Dropped on closing");
    const int typingPause = QGuiApplication::styleHints()->keyboardInputInterval();
    QGuiApplication::styleHints()->setKeyboardInputInterval(0);
    QTest::keyClick(window->SearchTracking(), 'C');  // held for the pause, which ends at the next turn
    QGuiApplication::styleHints()->setKeyboardInputInterval(typingPause);
    ASSERT_TRUE(window->TrackingConnection()->IsSearchWaiting());
    ASSERT_TRUE(QDir().mkpath(home.settingsFile()));  // the settings file cannot be written
    ui->whenShown = [&](const QString& event) {
        if (event.startsWith("message: ")) {
            ASSERT_TRUE(handlePostedEvents());
        }
    };
    ui->answers.enqueue(ui::Answer::Action);
    EXPECT_TRUE(window->close());
    ui->whenShown = nullptr;
    EXPECT_TRUE(closed());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].startsWith("Error writing file: ")) << ui->messages[0].toStdString();
    EXPECT_EQ(ui->questions.size(), 1);
    EXPECT_EQ(storedComment(), "Park loop");
}

}  // namespace
