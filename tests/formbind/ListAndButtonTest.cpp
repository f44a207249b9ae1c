// The results list's columns, tags and cells, and the editing button's segments.
#include "formbind/controls/EditingButton.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "platform/Exceptions.h"
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/Wait.h"

#include <QHeaderView>
#include <functional>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

// Each call of list() builds a new window, connection and list, dropping the previous window with
// the children parented to it; connection and box point into the current window only.
class QueryRowsListBoxTest : public ::testing::Test {
protected:
    // A list bound to a connection on the sample readings, its columns set from `columns`.
    QueryRowsListBox& list(const QString& columns, int columnCount = 3) {
        window = std::make_unique<QWidget>();
        connection = new TableConnection(window.get());
        connection->Table = "tracking";
        connection->Connection = db.database;
        box = new QueryRowsListBox(window.get());
        // The column count is set before the specs; a spec naming more columns than this leaves
        // the list with one column per name, as the fourth case below shows.
        box->setColumnCount(columnCount);
        box->Columns = columns;
        box->Event_Opening();
        connection->BindAllControls(window.get());
        return *box;
    }
    void fill() {
        // Ordered by key, so row 0 is the reading with key 1, whose values the cases check.
        auto rows = db.database->SelectSQL("SELECT * FROM tracking ORDER BY id");
        box->setQueryRows(*rows);
    }

    TrackingDatabase db{TrackingDatabase::SQLite, TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    std::unique_ptr<QWidget> window;
    TableConnection* connection = nullptr;
    QueryRowsListBox* box = nullptr;
};

// Names are trimmed and lowercased into column tags; an empty name, or a column past the last
// name, gets an empty tag and an empty cell.
TEST_F(QueryRowsListBoxTest, ColumnSpecsSetTheTagsAndCells) {
    struct Case {
        const char* columns;
        int columnCount;
        QStringList tags;
        QString firstRow;
    };
    const Case cases[] = {
        {"DateTime,Amount,MeasureType", 3, {"datetime", "amount", "measuretype"}, "2026-01-05 07:30:00|5.5|Distance"},
        {" DateTime , Amount ", 3, {"datetime", "amount", ""}, "2026-01-05 07:30:00|5.5|"},
        {"DateTime,,MeasureType", 3, {"datetime", "", "measuretype"}, "2026-01-05 07:30:00||Distance"},
        {"Activity,Intensity,Comment,MeasureType", 2, {"activity", "intensity", "comment", "measuretype"},
         "Running|Moderate|Morning run|Distance"},
        {"", 2, {"", ""}, "|"},
    };
    for (const Case& c : cases) {
        // list() replaces the previous window, so each case starts from a new, empty list.
        QueryRowsListBox& l = list(c.columns, c.columnCount);
        QStringList tags;
        for (int i = 0; i < l.ColumnCount(); ++i) tags << l.ColumnTagAt(i).toString();
        EXPECT_EQ(tags, c.tags) << c.columns;
        fill();
        ASSERT_EQ(l.RowCount(), 3) << c.columns;
        QStringList cells;
        for (int i = 0; i < l.ColumnCount(); ++i) cells << l.CellTextAt(0, i);
        EXPECT_EQ(cells.join('|'), c.firstRow) << c.columns;
        // A row's tag is its key, and filling an unselected list selects its first row.
        EXPECT_EQ(l.RowTagAt(0).toLongLong(), 1);
        EXPECT_EQ(l.SelectedRowIndex(), 0);
    }
}

TEST_F(QueryRowsListBoxTest, SeveralColumnsJoinWithTheConcatenater) {
    QueryRowsListBox& l = list("DateTime");
    // Each entry fills one column and may join several names; column 0 now shows Activity and
    // Comment instead of the "DateTime" given to list().
    l.BindDatabaseColumns({"Activity,Comment", "MeasureType,Intensity"});
    // The concatenater is only set when rows are filled: empty before, a space after.
    EXPECT_EQ(l.Concatenater, "");
    fill();
    EXPECT_EQ(l.Concatenater, " ");
    EXPECT_EQ(l.CellTextAt(0, 0), "Running Morning run");
    EXPECT_EQ(l.CellTextAt(1, 0), "Cycling");  // an empty last value leaves no blank
    EXPECT_EQ(l.CellTextAt(1, 1), "Duration High");
    l.Concatenater = " / ";
    auto rows = db.database->SelectSQL("SELECT * FROM tracking WHERE id = 3");
    EXPECT_EQ(l.ColumnValue("Activity,Comment", *rows), "Swimming / Pool");
    // ColumnValue does not trim the names it splits, unlike the Columns spec, so " Comment" is
    // looked up as it stands and throws.
    EXPECT_THROW(l.ColumnValue("Activity, Comment", *rows), NilObjectException);  // " Comment" is no column
}

TEST_F(QueryRowsListBoxTest, FillingAppendsAndAnEmptyResultSelectsNothing) {
    QueryRowsListBox& l = list("DateTime,Amount,MeasureType");
    auto none = db.database->SelectSQL("SELECT * FROM tracking WHERE id < 0");
    // setQueryRows adds to the rows already there: an empty result leaves none and no selection,
    // and two fills of three rows give six.
    l.setQueryRows(*none);
    EXPECT_EQ(l.RowCount(), 0);
    EXPECT_EQ(l.SelectedRowIndex(), -1);
    fill();
    l.setSelectedRowIndex(2);
    fill();
    EXPECT_EQ(l.RowCount(), 6);
    // The fill moved the selection from row 2 back to row 0.
    EXPECT_EQ(l.SelectedRowIndex(), 0);
    // Row 0 selected already: it is shown again, as stored now. The rows added stand last, in no
    // order a header click gave: the header shows none.
    emit l.horizontalHeader()->sectionClicked(1);
    ASSERT_TRUE(l.horizontalHeader()->isSortIndicatorShown());
    l.setSelectedRowIndex(0);
    // The change comes through another connection, so the list's connection sees it only by
    // reading the row again, which the fill does for the selected row.
    db.secondConnection()->ExecuteSQL("UPDATE tracking SET comment = 'Changed' WHERE id = 1");
    fill();
    EXPECT_FALSE(l.horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(l.SelectedRowIndex(), 0);
    EXPECT_EQ(connection->CurrentRowSet()->Column("comment").StringValue(), "Changed");
    // Row indexes out of range throw rather than being clamped: RowCount itself and -1 are both
    // refused.
    EXPECT_THROW(l.setSelectedRowIndex(l.RowCount()), OutOfBoundsException);
    EXPECT_THROW(l.RowTagAt(-1), OutOfBoundsException);
}

TEST_F(QueryRowsListBoxTest, ASavedReadingTheListDoesNotShowLeavesOtherRowsAlone) {
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    const QStringList before = window.listRows();
    // The new reading gets key 4, is saved, then edited and saved again; the list, filled before
    // it existed, keeps showing the same three rows throughout.
    window.press("New");
    window.numAmount->setText("7");
    window.cmbMeasureType->setText("Steps");
    window.press("Edit");
    window.press("Edit");
    window.numAmount->setText("8");
    window.press("Edit");
    EXPECT_DOUBLE_EQ(db.stored(4, "amount").toDouble(), 8);
    EXPECT_EQ(window.listRows(), before);
    // The answer to the confirmation Delete asks for; Action confirms deleting key 4, which the
    // list never showed.
    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");
    EXPECT_EQ(db.storedCount(), 3);
    EXPECT_EQ(window.listRows(), before);
}

TEST_F(QueryRowsListBoxTest, ClickingAHeaderSortsTheRowsWithTheirKeysAndSelection) {
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    window.list->setSelectedRowIndex(1);  // "Duration", key 2
    // Column 2 holds the measure type; ascending text order puts Calories Burned first and
    // Duration, the selected key 2, last.
    emit window.list->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(window.listRows(), (QStringList{"2026-01-07 12:15:00 | 320 | Calories Burned",
                                              "2026-01-05 07:30:00 | 5.5 | Distance",
                                              "2026-01-06 18:00:00 | 45 | Duration"}));
    // Tags move with their rows and the selection follows key 2 to row 2, so the fields still show
    // its amount of 45.
    EXPECT_EQ(window.list->RowTagAt(0).toLongLong(), 3);
    EXPECT_EQ(window.list->SelectedRowIndex(), 2);
    EXPECT_EQ(window.numAmount->text(), "45");
    // A second click on the same header reverses the order, bringing Duration to the top.
    emit window.list->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(window.list->RowTagAt(0).toLongLong(), 2);
    EXPECT_EQ(window.list->SelectedRowIndex(), 0);
}

TEST_F(QueryRowsListBoxTest, AmountsSortByTheirValueNotTheirText) {
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    // As text, "320" would sort before "45" and "5.5"; ascending by value gives 5.5, 45, 320, and
    // a second click descends.
    emit window.list->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(window.list->CellTextAt(0, 1), "5.5");
    EXPECT_EQ(window.list->CellTextAt(1, 1), "45");
    EXPECT_EQ(window.list->CellTextAt(2, 1), "320");
    emit window.list->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(window.list->CellTextAt(0, 1), "320");
}

// The header's arrow shows only an order the rows stand in: a saved amount moves its row to its
// place, and a search or a refresh, whose rows come in the order the statement finds them, leaves
// the header with no arrow.
TEST_F(QueryRowsListBoxTest, TheArrowShowsOnlyAnOrderTheRowsStandIn) {
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    QHeaderView* header = window.list->horizontalHeader();
    const auto amounts = [&] {
        QStringList cells;
        for (int row = 0; row < window.list->RowCount(); ++row) cells << window.list->CellTextAt(row, 1);
        return cells;
    };
    emit header->sectionClicked(1);
    ASSERT_EQ(amounts(), (QStringList{"5.5", "45", "320"}));
    ASSERT_TRUE(header->isSortIndicatorShown());

    window.list->setSelectedRowIndex(0);
    window.press("Edit");
    window.numAmount->setText("1000");
    window.cmbMeasureType->setText("Steps");
    // Saving 1000 while the list is sorted ascending by amount moves the edited row from first to
    // last and keeps the arrow, with the selection following it to row 2.
    window.press("Edit");
    EXPECT_EQ(window.listRows(), (QStringList{"2026-01-06 18:00:00 | 45 | Duration",
                                              "2026-01-07 12:15:00 | 320 | Calories Burned",
                                              "2026-01-05 07:30:00 | 1000 | Steps"}));
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(window.list->SelectedRowIndex(), 2);

    const struct {
        const char* what;
        std::function<void()> refill;
    } refills[] = {
        {"a search", [&] { window.search->setText("2026"); }},
        {"a refresh", [&] {
             window.search->clear();
             window.search->Search();
         }},
    };
    // The search for "2026" and the refresh both bring back all three readings.
    for (const auto& refill : refills) {
        SCOPED_TRACE(refill.what);
        refill.refill();
        // Filling can go on after the call returns, so the checks wait until the list says it is
        // done.
        ASSERT_TRUE(waitUntil([&] { return !window.list->IsFilling(); }));
        // Keys 1, 2 and 3 carry 1000, 45 and 320.
        EXPECT_EQ(amounts(), (QStringList{"1000", "45", "320"}));  // in the order of their keys
        EXPECT_FALSE(header->isSortIndicatorShown());
        // A click sorts afresh, ascending.
        emit header->sectionClicked(1);
        EXPECT_EQ(amounts(), (QStringList{"45", "320", "1000"}));
        EXPECT_TRUE(header->isSortIndicatorShown());
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    }
}

TEST(EditingButtonTest, SegmentsStandForTheSetFlags) {
    EditingButton all;
    all.DeleteRow = all.NewRow = all.UndoRowChanges = all.EditRow = true;
    for (const char* caption : {"Delete", "New", "Undo", "Edit"}) all.AddSegment(caption);
    EXPECT_EQ(all.ButtonIndex("Delete"), 0);
    // Captions are matched without regard to case, and an unknown one gives -1.
    EXPECT_EQ(all.ButtonIndex("undo"), 2);
    EXPECT_EQ(all.ButtonIndex("EDIT"), 3);
    EXPECT_EQ(all.ButtonIndex("Done"), -1);
    all.Event_Opening();
    // Undo, segment 2, is off after opening while Delete, New and Edit are on.
    EXPECT_FALSE(all.SegmentEnabled(2));
    EXPECT_TRUE(all.SegmentEnabled(0) && all.SegmentEnabled(1) && all.SegmentEnabled(3));
    all.SetEditButtonCaption("Done");
    EXPECT_EQ(all.SegmentCaption(3), "Done");

    EditingButton two;
    two.NewRow = two.EditRow = true;
    two.AddSegment("New");
    two.AddSegment("Edit");
    EXPECT_EQ(two.ButtonIndex("New"), 0);
    // Indexes follow the order segments were added, so with two segments Edit is 1, not 3.
    EXPECT_EQ(two.ButtonIndex("Edit"), 1);
    EXPECT_EQ(two.ButtonIndex("Delete"), -1);
    two.Event_Opening();
    EXPECT_TRUE(two.SegmentEnabled(0) && two.SegmentEnabled(1));

    EditingButton none;
    none.SetEditButtonCaption("Done");  // no Edit segment: nothing to caption, nothing out of range
    int pressed = 0;
    QObject::connect(&none, &EditingButton::ActionPressed, [&] { ++pressed; });
    // With no segments at all, pressing index 3 still emits ActionPressed once.
    none.Event_Pressed(3);
    EXPECT_EQ(pressed, 1);
}

TEST(EditingButtonTest, AFailedUndoIsReportedWithItsMessage) {
    ScopedRecordingUi ui;
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    // Undo re-reads the row, which fails when its table cannot be found.
    window.connection->Table = "gone";
    window.press("Undo");
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].startsWith("Error: The row changes could not be undone. Message: "));
}

}  // namespace
