// The keys stay where the user was: after a command or a message the focus is in
// the control that had it, or in the readings list when the command turned that
// control off; never in the next control of the tab chain, the report's filter,
// whose selected text the next keys would replace.
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "tests/windows/InfoWindows.h"
#include "tests/windows/MainWindowFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

class MainWindowKeysTest : public MainWindowFixture {
protected:
    void TearDown() override {
        deleteInfoWindows();
        MainWindowFixture::TearDown();
    }
    Window1* openActive() {
        Window1* window = open();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }
    // Puts the keys into a control and types one there, as the user does before a command.
    static void typeIn(QWidget* control) {
        control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control);
        QTest::keyClick(control, Qt::Key_1);
    }
    // A click as the mouse gives it, which takes the focus to a control that takes it on a click.
    static void clickButton(Window1* window, const char* name) { QTest::mouseClick(find(window, name), Qt::LeftButton); }
};

struct Command {
    const char* name;
    const char* focused;  // the control that has the keys before the command
    std::function<void(Window1*, RecordingUiServices&)> run;
    const char* keysAfter;
};

TEST_F(MainWindowKeysTest, ACommandThatTurnsTheFocusedControlOffLeavesTheKeysInTheList) {
    const Command commands[] = {
        {"Done from the Activity box", "cmbActivity", [](Window1* w, auto&) { press(w, "Done"); }, "SearchResults"},
        {"Done from the Amount field, which stays on", "numAmount", [](Window1* w, auto&) { press(w, "Done"); },
         "numAmount"},
        {"Undo from the Activity box", "cmbActivity", [](Window1* w, auto&) { press(w, "Undo"); }, "SearchResults"},
        {"Delete from the Amount field", "numAmount",
         [](Window1* w, RecordingUiServices& ui) {
             press(w, "Undo");
             ui.answers.enqueue(ui::Answer::Action);
             press(w, "Delete");
         },
         "SearchResults"},
        {"Undo of a new reading from the Amount field", "numAmount",
         [](Window1* w, auto&) {
             press(w, "Undo");
             press(w, "New");
             w->numAmount()->setFocus();
             press(w, "Undo");
         },
         "SearchResults"},
    };
    Window1* window = openActive();
    const std::string filter = window->cmbMeasureTypeFilter()->currentText().toStdString();
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        window->SearchResults()->setSelectedRowIndex(0);
        press(window, "Edit");
        typeIn(find(window, command.focused));
        command.run(window, *ui);
        EXPECT_EQ(QApplication::focusWidget(), find(window, command.keysAfter));
        // The next key goes there, not into the filter.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
        EXPECT_EQ(window->cmbMeasureTypeFilter()->currentText().toStdString(), filter);
    }
}

TEST_F(MainWindowKeysTest, AClickedCommandAndItsMessageLeaveTheKeysWhereTheyWere) {
    const Command commands[] = {
        {"Refresh", "txtName", [](Window1* w, auto&) { clickButton(w, "btnRefresh"); }, "txtName"},
        {"Backup, cancelled", "txtName", [](Window1* w, auto&) { clickButton(w, "btnBackupData"); }, "txtName"},
        {"Export, cancelled", "txtName", [](Window1* w, auto&) { clickButton(w, "btnExportToExcel"); }, "txtName"},
        {"About", "SearchResults", [](Window1* w, auto&) { clickButton(w, "btnAbout"); }, "SearchResults"},
        {"License", "SearchResults", [](Window1* w, auto&) { clickButton(w, "btnLicense"); }, "SearchResults"},
        {"Restore Data, refused while editing", "numAmount",
         [](Window1* w, auto&) {
             clickButton(w, "btnRestoreDataInstructions");
             press(w, "Undo");
         },
         "numAmount"},
    };
    Window1* window = openActive();
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        if (QString(command.focused) == "numAmount") press(window, "Edit");
        typeIn(find(window, command.focused));
        command.run(window, *ui);
        // The window's own keys: an information window that opened has keys of its own.
        EXPECT_EQ(window->focusWidget(), find(window, command.keysAfter));
    }
    EXPECT_EQ(ui->messages, QStringList({"Please complete your editing or creating a reading first"}));
}

}  // namespace
