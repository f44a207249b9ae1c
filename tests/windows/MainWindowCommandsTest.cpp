/*
 * Drives the main window through its commands and checks the list, the form, the data file and the
 * fixture's recorded messages. Each test opens a window through the fixture, then acts as a user
 * would: it sets text, presses EditingButton1 segments by caption, clicks rows and headers, and
 * queues answers to prompts. Saving, refreshing, deleting, searching and sorting are checked
 * against both the visible list and the rows stored in the file. CompareRows and SortRows are also
 * called directly to pin down the key order they use.
 */
#include "tests/windows/MainWindowFixture.h"

#include "app/App.h"
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/DateTimePicker.h"
#include "formbind/controls/EditingButton.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "formbind/controls/TextArea.h"
#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"
#include "platform/ui/Canvas.h"
#include "tests/support/FailingAllocation.h"
#include "tests/support/Wait.h"

#include <QHeaderView>
#include <QImage>
#include <QPushButton>

namespace {

// Adds a refresh helper to the shared window fixture.
class MainWindowCommandsTest : public MainWindowFixture {
protected:
    // Clicking the button emits its normal clicked signal, so the window's own refresh handler
    // runs, including its refusal while a reading is edited.
    void refresh(Window1* window) { find<QPushButton>(window, "btnRefresh")->click(); }
};

TEST_F(MainWindowCommandsTest, OpeningFillsTheListAndShowsRowZero) {
    Window1* window = open();
    // Each list row reads "date | amount | measure type", and after opening the rows come in date
    // order.
    EXPECT_EQ(listRows(window), QStringList({"2026-03-01 07:15:00 | 5 | Distance Kilometers",
                                             "2026-03-02 18:40:00 | 320 | Calories Burned",
                                             "2026-03-04 06:05:00 | 45 | Duration Minutes",
                                             "2026-03-05 12:30:00 | 12000 | Steps"}));
    // Opening selects row 0, so the form below holds the first reading before any click.
    EXPECT_EQ(window->SearchResults()->SelectedRowIndex(), 0);
    // The picker reports its value in UTC, so the expected time carries Qt::UTC.
    EXPECT_EQ(window->dtpDate()->SelectedDate(), QDateTime(QDate(2026, 3, 1), QTime(7, 15), Qt::UTC));
    EXPECT_EQ(window->numAmount()->text(), "5");
    EXPECT_EQ(window->cmbMeasureType()->currentText(), "Distance Kilometers");
    EXPECT_EQ(window->cmbActivity()->currentText(), "Running");
    EXPECT_EQ(window->cmbIntensity()->currentText(), "High");
    EXPECT_EQ(window->txtComments()->text(), "Park loop");
    // Browsing: the form shows the reading but does not take edits.
    EXPECT_FALSE(window->cmbMeasureType()->isEnabled());
    EXPECT_TRUE(window->numAmount()->isReadOnly());
    EXPECT_EQ(window->EditingButton1()->SegmentCaption(3), "Edit");

    // Selecting a row by index loads that row's reading into the form, here 12000 Steps.
    window->SearchResults()->setSelectedRowIndex(3);
    EXPECT_EQ(window->numAmount()->text(), "12000");
    EXPECT_EQ(window->txtComments()->text(), "Lunch walk");

    // Typing in the search field finds readings by the start of their date.
    window->SearchTracking()->setText("2026-03-0");
    // "2026-03-0" is a prefix of all four dates, so every reading stays listed.
    EXPECT_EQ(listRows(window).size(), 4);
    window->SearchTracking()->setText("2026-03-04");
    EXPECT_EQ(listRows(window), QStringList({"2026-03-04 06:05:00 | 45 | Duration Minutes"}));
    EXPECT_EQ(window->txtComments()->text(), "Before work");
    // Any text the fixture's ui recorded would be an error shown to the user; joining it makes a
    // failure print every message.
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

TEST_F(MainWindowCommandsTest, TheSearchFindsReadingsByDateAmountComparisonRangeAndMeasurementType) {
    Window1* window = open();
    const struct {
        const char* text;
        QStringList amounts;
    } cases[] = {
        {"2026-03-02", {"320"}},
        {"45", {"45"}},
        {">300", {"320", "12000"}},
        {"<50", {"5", "45"}},
        {"10...400", {"320", "45"}},
        {"Steps", {"12000"}},
        {"dist", {"5"}},
    };
    // Each case replaces the search text, and the amounts are sorted before comparing so the
    // list's order does not matter. For example, ">300" keeps 320 and 12000, "10...400" keeps 45
    // and 320 but not 5 or 12000, and "dist" finds Distance Kilometers despite the lower case.
    for (const auto& c : cases) {
        window->SearchTracking()->setText(c.text);
        QStringList amounts;
        // Column 1 of the list holds the amount.
        for (int row = 0; row < window->SearchResults()->RowCount(); ++row)
            amounts << window->SearchResults()->CellTextAt(row, 1);
        amounts.sort();
        QStringList expected = c.amounts;
        expected.sort();
        EXPECT_EQ(amounts, expected) << c.text;
    }
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

TEST_F(MainWindowCommandsTest, ANewReadingIsSavedAndShownAfterRefresh) {
    Window1* window = open();
    press(window, "New");
    EXPECT_TRUE(window->cmbMeasureType()->isEnabled());
    EXPECT_EQ(window->EditingButton1()->SegmentCaption(3), "Done");
    window->dtpDate()->setSelectedDate(QDateTime(QDate(2026, 4, 1), QTime(6, 30)));
    window->numAmount()->setText("42");
    window->cmbMeasureType()->setCurrentText("Laps");
    window->cmbActivity()->setCurrentText("Swimming");
    window->cmbIntensity()->setCurrentText("Very High");
    window->txtComments()->setText("Pool");
    press(window, "Done");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_FALSE(window->cmbMeasureType()->isEnabled());
    // The new row is in the file as soon as Done returns, even though the list still shows four.
    EXPECT_EQ(storedCount(home.dataFile()), 5);
    EXPECT_EQ(listRows(window).size(), 4);  // a new reading waits for the refresh

    window->SearchTracking()->setText("2026-03-0");  // a search that hides the new reading
    // Refresh clears the search text and reloads every reading. The new one comes last because
    // 2026-04-01 is the latest date.
    refresh(window);
    EXPECT_EQ(window->SearchTracking()->text(), "");
    ASSERT_EQ(listRows(window).size(), 5);
    EXPECT_EQ(listRows(window).last(), "2026-04-01 06:30:00 | 42 | Laps");
    refresh(window);  // with an empty search text too
    EXPECT_EQ(listRows(window).size(), 5);
    // The list does not show activity, intensity or comment, so the file is read directly to check
    // that they were saved.
    SQLiteDatabase db(home.dataFile());
    auto stored = db.SelectSQL("SELECT Activity, Intensity, Comment FROM Tracking WHERE Amount = 42");
    EXPECT_EQ(stored->ColumnAt(0).StringValue(), "Swimming");
    EXPECT_EQ(stored->ColumnAt(1).StringValue(), "Very High");
    EXPECT_EQ(stored->ColumnAt(2).StringValue(), "Pool");
}

TEST_F(MainWindowCommandsTest, EditUndoAndDeleteAReading) {
    Window1* window = open();
    window->SearchResults()->setSelectedRowIndex(1);
    press(window, "Edit");
    window->numAmount()->setText("350");
    press(window, "Done");
    EXPECT_EQ(listRows(window)[1], "2026-03-02 18:40:00 | 350 | Calories Burned");  // rewritten in place

    press(window, "Edit");
    window->numAmount()->setText("999");
    // Undo restores the last saved value, 350, not the 320 the reading had when the window opened.
    press(window, "Undo");
    EXPECT_EQ(window->numAmount()->text(), "350");

    // The delete is confirmed through the fixture's ui, which hands out the queued Action answer.
    ui->answers.enqueue(ui::Answer::Action);
    press(window, "Delete");
    // The selected reading, row 1, is gone from both the file and the list, leaving three of four.
    EXPECT_EQ(storedCount(home.dataFile()), 3);
    EXPECT_EQ(listRows(window).size(), 3);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

TEST_F(MainWindowCommandsTest, AfterADeleteTheListAndTheFormAgreeAndAClickLoadsTheNextReading) {
    Window1* window = open();
    FormBind::QueryRowsListBox* list = window->SearchResults();
    clickListRow(window, 1);
    ASSERT_EQ(window->numAmount()->text(), "320");
    ui->answers.enqueue(ui::Answer::Action);
    press(window, "Delete");
    ASSERT_EQ(listRows(window).size(), 3);
    // The form is cleared, and no row claims to be the one shown.
    EXPECT_EQ(window->numAmount()->text(), "0");
    EXPECT_EQ(list->SelectedRowIndex(), -1);
    // Segment 0 stays off while no row is loaded into the form.
    EXPECT_FALSE(window->EditingButton1()->SegmentEnabled(0));

    // The row that took the deleted one's place loads at the first click, and so does any other.
    clickListRow(window, 1);
    EXPECT_EQ(list->SelectedRowIndex(), 1);
    EXPECT_EQ(window->numAmount()->text(), "45");
    EXPECT_TRUE(window->EditingButton1()->SegmentEnabled(0));
    clickListRow(window, 2);
    EXPECT_EQ(window->numAmount()->text(), "12000");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

TEST_F(MainWindowCommandsTest, ClickingAHeaderSortsBothWaysKeepsKeysAndSelectionAndShowsTheOrder) {
    Window1* window = open();
    FormBind::QueryRowsListBox* list = window->SearchResults();
    QHeaderView* header = list->horizontalHeader();
    // Clicks 10 pixels into the section at half the header's height, which avoids the resize
    // handle at the section edge.
    auto clickHeader = [&](int column) {
        click(header->viewport(), {header->sectionViewportPosition(column) + 10, header->height() / 2});
    };
    // Grabs the painted pixels of one header section, so the drawing of the sort indicator can be
    // compared across clicks.
    auto section = [&](int column) {
        return header->grab().toImage().copy(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                                             header->height());
    };
    auto measureTypes = [&] {
        QStringList texts;
        for (int row = 0; row < list->RowCount(); ++row) texts << list->CellTextAt(row, 2);
        return texts;
    };
    clickListRow(window, 3);  // Steps
    // Baseline images taken before any sort. Column 1 is never sorted here, so its pixels must not
    // change.
    const QImage unsorted = section(2);
    const QImage otherUnsorted = section(1);

    clickHeader(2);
    EXPECT_EQ(measureTypes(), QStringList({"Calories Burned", "Distance Kilometers", "Duration Minutes", "Steps"}));
    // Ascending by measure type puts Steps last, so the selection is still at index 3.
    EXPECT_EQ(list->SelectedRowIndex(), 3);
    EXPECT_EQ(window->numAmount()->text(), "12000");
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    const QImage ascending = section(2);
    EXPECT_TRUE(ascending != unsorted) << "no sort indicator painted";
    EXPECT_TRUE(section(1) == otherUnsorted) << "an unsorted column changed";

    clickHeader(2);
    EXPECT_EQ(measureTypes(), QStringList({"Steps", "Duration Minutes", "Distance Kilometers", "Calories Burned"}));
    // Descending moves Steps to index 0, and the selection follows the row rather than keeping its
    // index.
    EXPECT_EQ(list->SelectedRowIndex(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_TRUE(section(2) != ascending) << "the indicator does not show the reversed order";
    EXPECT_TRUE(section(2) != unsorted) << "no sort indicator painted";

    // Each row still loads its own reading.
    clickListRow(window, 1);
    EXPECT_EQ(window->numAmount()->text(), "45");
    EXPECT_EQ(window->txtComments()->text(), "Before work");
}

TEST_F(MainWindowCommandsTest, AMissingMandatoryValueIsNamedByTheControl) {
    Window1* window = open();
    press(window, "New");
    window->numAmount()->setText("");
    press(window, "Done");
    // The message names the control by its object name, numAmount.
    EXPECT_EQ(ui->messages, QStringList({"To continue numAmount must have a value."}));
    // The refused save stores nothing, so the file keeps its four rows.
    EXPECT_EQ(storedCount(home.dataFile()), 4);
}

// A save that fails for something other than the database (memory running out) is told once,
// after the form is editable again with what was typed; the next Done stores it.
TEST_F(MainWindowCommandsTest, ASaveThatRunsOutOfMemoryLeavesTheEditAsTyped) {
    // Skips the test when the build cannot force an allocation failure.
    if (!FailingAllocation::available()) GTEST_SKIP() << "memory cannot be made to run out in this build";
    Window1* window = open();
    press(window, "Edit");
    window->numAmount()->setText("11");
    bool editableWhenTold = false;
    // Runs when the message is shown and records whether the form was already editable at that
    // moment.
    ui->whenShown = [&](const QString&) {
        editableWhenTold = window->cmbMeasureType()->isEnabled() && !window->numAmount()->isReadOnly();
    };
    // Only the next job allocation fails. The armed() check afterwards proves that the save used
    // it up.
    FailingAllocation::armForNextJobAllocation();
    press(window, "Done");
    ui->whenShown = nullptr;
    EXPECT_FALSE(FailingAllocation::armed());
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages.first().contains("bad_alloc")) << ui->messages.first().toStdString();
    EXPECT_TRUE(editableWhenTold);
    EXPECT_TRUE(window->TrackingConnection()->IsEditingRow());
    EXPECT_EQ(window->EditingButton1()->SegmentCaption(3), "Done");
    EXPECT_EQ(window->numAmount()->text(), "11");
    // The failed save left the stored reading and its list row at 5.
    EXPECT_EQ(listRows(window)[0], "2026-03-01 07:15:00 | 5 | Distance Kilometers");

    // The second Done succeeds without any new message, and the list now shows 11.
    press(window, "Done");
    EXPECT_EQ(ui->messages.size(), 1);
    EXPECT_EQ(listRows(window)[0], "2026-03-01 07:15:00 | 11 | Distance Kilometers");
}

TEST_F(MainWindowCommandsTest, RefreshAndBackupRefuseWhileAReadingIsEditedOrCreated) {
    Window1* window = open();
    window->SearchTracking()->setText("2026-03-0");
    // The file's bytes are kept so the test can prove at the end that neither refused command
    // wrote to it.
    const QByteArray before = TempHome::readFile(home.dataFile());
    for (const char* action : {"New", "Edit"}) {
        ui->messages.clear();
        press(window, action);
        ASSERT_TRUE(window->cmbMeasureType()->isEnabled()) << action;
        refresh(window);
        window->btnBackupData()->click();
        // Both refusals are told, in the order they were pressed, and the search text stays as it
        // was.
        EXPECT_EQ(ui->messages, QStringList({"The list can not be refreshed while editing or creating a record.",
                                             "A backup can not be done while editing or creating a reading"}))
            << action;
        EXPECT_EQ(window->SearchTracking()->text(), "2026-03-0");
        // A refused backup never asks where to save.
        EXPECT_TRUE(ui->saveRequests.isEmpty());
        press(window, "Undo");
        // Undoing New leaves no row selected, so row 0 is selected again before the Edit pass.
        if (QString(action) == "New") window->SearchResults()->setSelectedRowIndex(0);
    }
    EXPECT_EQ(TempHome::readFile(home.dataFile()), before);
}

TEST_F(MainWindowCommandsTest, BusyTogglesTheOverlay) {
    Window1* window = open();
    EXPECT_FALSE(window->CanvasWorking()->isVisible());
    window->Busy();
    EXPECT_TRUE(window->CanvasWorking()->isVisible());
    window->Busy();
    EXPECT_FALSE(window->CanvasWorking()->isVisible());
}

// Each change to txtName is written to App::instance().myName at once, and clearing it gives an
// empty name.
TEST_F(MainWindowCommandsTest, TheNameFieldSetsMyName) {
    Window1* window = open();
    window->txtName()->setText("Dana");
    EXPECT_EQ(App::instance().myName, "Dana");
    window->txtName()->clear();
    EXPECT_EQ(App::instance().myName, "");
}

TEST_F(MainWindowCommandsTest, CompareRowsReturnsTheFirstDifferenceInKeyOrder) {
    // CompareRows needs no stored readings, so the window opens over an empty data set.
    Window1* window = open({});
    // A ListRow pairs a column index with that column's text.
    const Window1::ListRow a{{0, "2026-01-01"}, {1, "5"}, {2, "steps"}};
    struct Case {
        Window1::ListRow other;
        int keys[3];
        int sign;
    };
    // In the fourth case, key 2 decides first, and "steps" sorts before "z". In the last case,
    // column 0 differs but is not a key, and "Steps" equals "steps" when case is ignored, so the
    // result is 0.
    const Case cases[] = {
        {{{0, "2026-01-01"}, {1, "5"}, {2, "STEPS"}}, {0, 1, 2}, 0},   // case is ignored
        {{{0, "2026-01-02"}, {1, "1"}, {2, "a"}}, {0, 1, 2}, -1},      // the first key decides
        {{{0, "2026-01-01"}, {1, "4"}, {2, "z"}}, {0, 1, 2}, 1},       // the second only on a tie
        {{{0, "2026-01-01"}, {1, "4"}, {2, "z"}}, {2, 1, 0}, -1},
        {{{0, "x"}, {1, "5"}, {2, "Steps"}}, {1, 2, 1}, 0},
    };
    for (const Case& c : cases) {
        const int result = window->CompareRows(a, c.other, c.keys[0], c.keys[1], c.keys[2]);
        // Only the sign of the result is checked, so it is reduced to -1, 0 or 1 first.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.keys[0] << c.keys[1] << c.keys[2];
    }
    // A row without the key columns 1 and 2 makes the comparison throw OutOfBoundsException.
    EXPECT_THROW(window->CompareRows(a, {{0, "2026-01-01"}}, 0, 1, 2), OutOfBoundsException);
}

TEST_F(MainWindowCommandsTest, SortRowsKeepsEachRowsReadingAndTheSelection) {
    Window1* window = open();
    FormBind::QueryRowsListBox* list = window->SearchResults();
    list->setSelectedRowIndex(1);  // 320 Calories Burned
    // Sorts ascending by measure type, then date, then amount, which puts Calories Burned first.
    window->SortRows(list, 2, 0, 1);
    EXPECT_EQ(listRows(window), QStringList({"2026-03-02 18:40:00 | 320 | Calories Burned",
                                             "2026-03-01 07:15:00 | 5 | Distance Kilometers",
                                             "2026-03-04 06:05:00 | 45 | Duration Minutes",
                                             "2026-03-05 12:30:00 | 12000 | Steps"}));
    // The selected 320 reading moved to index 0, and the selection moved with it.
    EXPECT_EQ(list->SelectedRowIndex(), 0);
    // Every row still loads its own reading.
    for (int row = 0; row < list->RowCount(); ++row) {
        // The form must show the same amount and measure type as the cells of the row just
        // selected.
        list->setSelectedRowIndex(row);
        EXPECT_EQ(window->numAmount()->text(), list->CellTextAt(row, 1)) << row;
        EXPECT_EQ(window->cmbMeasureType()->currentText(), list->CellTextAt(row, 2)) << row;
    }
}

}  // namespace
