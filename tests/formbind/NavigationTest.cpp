// Stepping through a row set handed to the table connection.
#include "formbind/controls/NavigationButton.h"
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class NavigationTest : public ::testing::Test {
protected:
    // The four flags are set before the segments are added, and the segments go in as First,
    // Previous, Next, Last, so indexes 0 to 3 of Event_Pressed and of states() follow that order.
    void SetUp() override {
        navigation = new NavigationButton(&window);
        navigation->FirstRow = navigation->PreviousRow = navigation->NextRow = navigation->LastRow = true;
        for (const char* caption : {"First", "Previous", "Next", "Last"}) navigation->AddSegment(caption);
        navigation->Event_Opening();
        window.connection->BindAllControls(&window);
        // An ASSERT in SetUp ends the test here when the window never opens, so no case runs
        // against an unbound form.
        ASSERT_TRUE(window.waitForOpening());
    }
    // Runs the query on the test database and hands its rows to the connection, as code outside
    // the window would, in place of the window's own query; the connection is given the raw
    // pointer of the result.
    void handOver(const QString& sql) {
        auto rows = db.database->SelectSQL(sql);
        window.connection->setQueryRows(rows.get());
    }
    // One character per segment in the order First, Previous, Next, Last: "1" when enabled;
    // "0011", for example, means only Next and Last can be pressed.
    std::string states() const {
        std::string text;
        for (int i = 0; i < 4; ++i) text += navigation->SegmentEnabled(i) ? '1' : '0';
        return text;
    }

    // Members are built in declaration order, so db exists before window takes its database, and
    // the recording ui is installed while the window is built.
    TrackingDatabase db{TrackingDatabase::SQLite, TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
    // Created with the window as parent in SetUp, so the window deletes it and the fixture never
    // does.
    NavigationButton* navigation = nullptr;
};

// In descending key order id 3 (amount 320) comes first, so only Next and Last are enabled; the
// middle row enables all four and the last row enables only First and Previous.
TEST_F(NavigationTest, MovesShowTheirRowsAndSetTheSegments) {
    handOver("SELECT * FROM tracking ORDER BY id DESC");
    EXPECT_EQ(window.numAmount->text(), "320");
    EXPECT_EQ(states(), "0011");
    navigation->Event_Pressed(2);  // Next
    EXPECT_EQ(window.numAmount->text(), "45");
    EXPECT_EQ(states(), "1111");
    navigation->Event_Pressed(3);  // Last
    EXPECT_EQ(window.numAmount->text(), "5.5");
    EXPECT_EQ(states(), "1100");
    navigation->Event_Pressed(2);  // Next at the last row: no move
    EXPECT_EQ(window.numAmount->text(), "5.5");
    navigation->Event_Pressed(0);  // First
    EXPECT_EQ(window.numAmount->text(), "320");
    // The key of the first row of the descending set is 3.
    EXPECT_EQ(window.connection->CurrentPrimaryKeyValue().toLongLong(), 3);

    // A set of one row is both first and last, so no move is offered.
    handOver("SELECT * FROM tracking WHERE id = 2");
    EXPECT_EQ(window.numAmount->text(), "45");
    EXPECT_EQ(states(), "0000");
    handOver("SELECT * FROM tracking WHERE id < 0");
    EXPECT_EQ(states(), "0000");  // an empty set: nothing is shown and there is no row to move to
    // Pressing First with no row shows no message.
    navigation->Event_Pressed(0);
    EXPECT_TRUE(ui->messages.isEmpty());
}

// With no answer queued, the first Next asks one question and leaves the edit as typed; with an
// Action answer queued, the second Next moves on, ends the edit and the transaction, and the
// stored comment of reading 1 is unchanged.
TEST_F(NavigationTest, AMoveAwayFromChangesAsksFirst) {
    handOver("SELECT * FROM tracking ORDER BY id");
    window.press("Edit");
    window.txtComments->setText("Changed");
    navigation->Event_Pressed(2);
    EXPECT_EQ(ui->questions.size(), 1);
    EXPECT_EQ(window.txtComments->text(), "Changed");
    ui->answers.enqueue(ui::Answer::Action);
    navigation->Event_Pressed(2);
    EXPECT_EQ(window.numAmount->text(), "45");
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_FALSE(window.connection->IsTransactionActive());
    EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");
}

// Runs the same checks twice: once after an empty result, once after a null row set, each time
// starting from the middle row so every segment was enabled before.
TEST_F(NavigationTest, AnEmptyOrMissingRowSetClearsTheFormAndOffersNoMove) {
    for (const char* handed : {"an empty row set", "no row set"}) {
        SCOPED_TRACE(handed);
        handOver("SELECT * FROM tracking ORDER BY id");
        navigation->Event_Pressed(2);  // Next: a row shown, every move possible
        ASSERT_EQ(window.numAmount->text(), "45");
        if (QString(handed) == "no row set")
            EXPECT_NO_THROW(window.connection->setQueryRows(nullptr));
        else
            handOver("SELECT * FROM tracking WHERE id < 0");
        // -1 checks the state as handed over without pressing anything; 0 to 3 then press each
        // segment in turn.
        for (int move : {-1, 0, 1, 2, 3}) {  // as handed over, then after each move
            if (move >= 0) navigation->Event_Pressed(move);
            EXPECT_EQ(window.numAmount->text(), "0");
            EXPECT_EQ(window.txtComments->text(), "");
            EXPECT_FALSE(window.numAmount->isEnabled());
            EXPECT_EQ(window.connection->CurrentRowSet(), nullptr);
            EXPECT_FALSE(window.segmentEnabled("Edit"));
            EXPECT_FALSE(window.segmentEnabled("Delete"));
            EXPECT_EQ(states(), "0000");
        }
    }
    EXPECT_TRUE(ui->messages.isEmpty());
}

// A button outside any window with only Previous and Next flags: segments are indexed in the order
// added, a caption never added gives -1, and index 5 emits ActionPressed exactly once.
TEST(NavigationButtonTest, SegmentsStandForTheSetFlags) {
    NavigationButton button;
    button.PreviousRow = button.NextRow = true;
    button.AddSegment("Previous");
    button.AddSegment("Next");
    EXPECT_EQ(button.ButtonIndex("Previous"), 0);
    EXPECT_EQ(button.ButtonIndex("Next"), 1);
    EXPECT_EQ(button.ButtonIndex("First"), -1);
    int pressed = 0;
    QObject::connect(&button, &NavigationButton::ActionPressed, [&] { ++pressed; });
    button.Event_Pressed(5);  // past the set flags: no move, only the owner's event
    EXPECT_EQ(pressed, 1);
}

}  // namespace
