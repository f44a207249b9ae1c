// Every way of moving away from an edited reading asks about its unsaved changes
// once; Cancel leaves the edit, what was typed, and the list's selection and
// current row as they were, and Continue moves once.
#include "formbind/controls/NavigationButton.h"
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/Wait.h"

#include <QApplication>
#include <QStyleHints>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

// A way of moving the list's selection to another row, as the user does it.
struct ListMove {
    const char* name;
    std::function<void(BoundTestWindow&)> act;
    int movesTo;  // the row the move lands on, from the middle row of three
    // The row left selected after Cancel: the edited one, or none where the list was filled again.
    int keptSelected = 1;
};

void PrintTo(const ListMove& move, std::ostream* out) { *out << move.name; }

void key(BoundTestWindow& window, Qt::Key pressed) { QTest::keyClick(window.list, pressed); }

QPoint rowCentre(BoundTestWindow& window, int row) {
    return window.list->visualRect(window.list->model()->index(row, 0)).center();
}

void clickRow(BoundTestWindow& window, int row) {
    QTest::mouseClick(window.list->viewport(), Qt::LeftButton, {}, rowCentre(window, row));
}

// The button held from the first row to the last, over every row between.
void dragOver(BoundTestWindow& window, std::initializer_list<int> rows) {
    QWidget* viewport = window.list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, rowCentre(window, *rows.begin()));
    for (const int row : rows) QTest::mouseMove(viewport, rowCentre(window, row));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowCentre(window, *std::prev(rows.end())));
}

const ListMove kListMoves[] = {
    {"Down", [](BoundTestWindow& w) { key(w, Qt::Key_Down); }, 2},
    {"Up", [](BoundTestWindow& w) { key(w, Qt::Key_Up); }, 0},
    {"PageDown", [](BoundTestWindow& w) { key(w, Qt::Key_PageDown); }, 2},
    {"PageUp", [](BoundTestWindow& w) { key(w, Qt::Key_PageUp); }, 0},
    {"Home", [](BoundTestWindow& w) { key(w, Qt::Key_Home); }, 0},
    {"End", [](BoundTestWindow& w) { key(w, Qt::Key_End); }, 2},
    {"ClickOnAnotherRow", [](BoundTestWindow& w) { clickRow(w, 2); }, 2},
    // Pressed on one row, released on another, over the edited one.
    {"DragToAnotherRow", [](BoundTestWindow& w) { dragOver(w, {0, 1, 2}); }, 2},
    // Every reading's date begins with "2": once the typing has paused, the question is asked, and
    // the list is filled again: Continue selects its first row, Cancel none while the edit goes on.
    {"SearchTyped",
     [](BoundTestWindow& w) {
         // The typing counts as paused at once, whatever the desktop's pause between keys.
         QStyleHints& hints = *QGuiApplication::styleHints();
         const int typingPause = hints.keyboardInputInterval();
         hints.setKeyboardInputInterval(0);
         QTest::keyClick(w.search, Qt::Key_2);
         hints.setKeyboardInputInterval(typingPause);
         ASSERT_TRUE(waitUntil([&] { return !w.connection->IsSearchWaiting() && !w.list->IsFilling(); }));
     },
     0, -1},
};

class OneQuestionPerMoveTest : public ::testing::TestWithParam<ListMove> {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.waitForOpening());
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The middle reading is edited, so that every key has a row to move to.
        clickRow(window, kEdited);
        ASSERT_EQ(window.list->SelectedRowIndex(), kEdited);
        window.press("Edit");
        window.txtComments->setText("Changed");
        window.list->setFocus();
    }
    int currentListRow() const { return window.list->currentIndex().row(); }

    static constexpr int kEdited = 1;
    TrackingDatabase db{TrackingDatabase::SQLite, TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
};

TEST_P(OneQuestionPerMoveTest, CancelAsksOnceAndKeepsTheEditAndTheRow) {
    GetParam().act(window);
    EXPECT_EQ(ui->questions.size(), 1);
    EXPECT_EQ(ui->beeps, 1);
    EXPECT_TRUE(window.connection->IsEditingRow());
    EXPECT_EQ(window.txtComments->text(), "Changed");
    EXPECT_EQ(window.connection->CurrentPrimaryKeyValue().toLongLong(), 2);
    EXPECT_EQ(window.list->SelectedRowIndex(), GetParam().keptSelected);
    if (GetParam().keptSelected >= 0) {
        EXPECT_EQ(currentListRow(), kEdited);
    }
}

TEST_P(OneQuestionPerMoveTest, ContinueAsksOnceAndShowsTheRowMovedTo) {
    ui->answers.enqueue(ui::Answer::Action);
    int rowsShown = 0;
    window.connection->LoadingRow = [&](RowSet*) {
        ++rowsShown;
        return true;
    };
    GetParam().act(window);
    EXPECT_EQ(ui->questions.size(), 1);
    EXPECT_EQ(rowsShown, 1);
    EXPECT_FALSE(window.connection->IsEditingRow());
    const int selected = window.list->SelectedRowIndex();
    EXPECT_EQ(selected, GetParam().movesTo);
    EXPECT_EQ(currentListRow(), selected);
    EXPECT_EQ(window.connection->CurrentPrimaryKeyValue(), window.list->RowTagAt(selected));
    EXPECT_EQ(db.stored(2, "comment").toString(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryWay, OneQuestionPerMoveTest, ::testing::ValuesIn(kListMoves),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The navigation button's Next and the editing button's New, clicked while the edited reading
// differs from its row: one question each, and Cancel leaves the edit and the list alone.
TEST(OneQuestionPerButtonTest, NextAndNewAskOnceAndCancelKeepsTheEdit) {
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    ScopedRecordingUi ui;
    BoundTestWindow window(db.database);
    auto* navigation = new NavigationButton(&window);
    navigation->FirstRow = navigation->PreviousRow = navigation->NextRow = navigation->LastRow = true;
    for (const char* caption : {"First", "Previous", "Next", "Last"}) navigation->AddSegment(caption);
    navigation->Event_Opening();
    navigation->show();
    window.connection->BindAllControls(&window);
    ASSERT_TRUE(window.waitForOpening());
    window.connection->setQueryRows(db.database->SelectSQL("SELECT * FROM tracking ORDER BY id").get());

    const struct {
        const char* name;
        QWidget* segment;
    } buttons[] = {{"Next", navigation->segmentWidget(2)}, {"New", window.editing->segmentWidget(1)}};
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.name);
        window.press("Edit");
        window.txtComments->setText("Changed");
        const QVariant edited = window.connection->CurrentPrimaryKeyValue();
        ui->questions.clear();
        QTest::mouseClick(button.segment, Qt::LeftButton);
        EXPECT_EQ(ui->questions.size(), 1);
        EXPECT_TRUE(window.connection->IsEditingRow());
        EXPECT_FALSE(window.connection->IsNewRowPending());
        EXPECT_EQ(window.txtComments->text(), "Changed");
        EXPECT_EQ(window.connection->CurrentPrimaryKeyValue(), edited);
        EXPECT_EQ(window.list->SelectedRowIndex(), 0);

        ui->questions.clear();
        ui->answers.enqueue(ui::Answer::Action);
        QTest::mouseClick(button.segment, Qt::LeftButton);
        EXPECT_EQ(ui->questions.size(), 1);
        window.press("Undo");
    }
    EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");
    EXPECT_EQ(db.stored(2, "comment").toString(), "");
}

// A click on the row the form shows is no move: an edit without changes goes on, asking nothing.
TEST(OneQuestionPerMoveClickTest, AClickOnTheEditedRowLeavesTheEdit) {
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    ScopedRecordingUi ui;
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    clickRow(window, 1);
    window.press("Edit");
    clickRow(window, 1);
    EXPECT_TRUE(window.connection->IsEditingRow());
    EXPECT_TRUE(ui->questions.isEmpty());
}
