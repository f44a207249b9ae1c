// A reading that another program deletes while the list still shows it: one
// message, its list row gone, the form empty, and nothing stored touched.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

const QString kGone = "message: Error: The selected record no longer exists; another program may have deleted it.";

class VanishedRowTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    void SetUp() override { ASSERT_TRUE(window.waitForOpening()); }

    void deleteElsewhere(qint64 key) {
        db.secondConnection()->ExecuteSQL("DELETE FROM tracking WHERE id = " + QString::number(key));
    }

    // The form holds no row: every control cleared and disabled, nothing to edit, undo or delete.
    void expectNoRowShown() {
        EXPECT_EQ(window.connection->CurrentRowSet(), nullptr);
        EXPECT_FALSE(window.connection->IsEditingRow());
        EXPECT_FALSE(window.connection->IsTransactionActive());
        EXPECT_EQ(window.numAmount->text(), "0");
        EXPECT_EQ(window.txtComments->text(), "");
        EXPECT_EQ(window.cmbMeasureType->Text(), "");
        EXPECT_FALSE(window.numAmount->isEnabled());
        EXPECT_FALSE(window.txtComments->isEnabled());
        EXPECT_FALSE(window.cmbMeasureType->isEnabled());
        EXPECT_FALSE(window.segmentEnabled("Edit"));
        EXPECT_FALSE(window.segmentEnabled("Delete"));
        EXPECT_FALSE(window.segmentEnabled("Undo"));
        EXPECT_TRUE(window.segmentEnabled("New"));
        EXPECT_EQ(window.list->SelectedRowCount(), 0);
    }

    void expectStoredUntouched(qint64 gone) {
        EXPECT_EQ(db.storedCount(), 2);
        EXPECT_EQ(db.stored(gone, "comment").toString(), "<no row>");
        for (qint64 key : {1, 2, 3}) {
            if (key == gone) continue;
            EXPECT_EQ(db.stored(key, "comment").toString(), TrackingDatabase::sampleReadings()[key - 1].comment);
            EXPECT_DOUBLE_EQ(db.stored(key, "amount").toDouble(),
                             TrackingDatabase::sampleReadings()[key - 1].amount.toDouble());
        }
    }

    TrackingDatabase db{GetParam(), TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
};

TEST_P(VanishedRowTest, SelectingARowDeletedElsewhereShowsOneMessageAndDropsTheRow) {
    deleteElsewhere(2);
    window.list->setSelectedRowIndex(1);

    EXPECT_EQ(ui->events, QStringList{kGone});
    EXPECT_EQ(window.listRows(), (QStringList{"2026-01-05 07:30:00 | 5.5 | Distance",
                                              "2026-01-07 12:15:00 | 320 | Calories Burned"}));
    EXPECT_EQ(window.list->RowWithTag(2), -1);
    expectNoRowShown();

    // Edit and Done find nothing to edit: no further message, nothing written.
    window.press("Edit");
    window.press("Edit");
    EXPECT_EQ(ui->events, QStringList{kGone});
    expectNoRowShown();
    expectStoredUntouched(2);

    // The other rows still load.
    window.list->setSelectedRowIndex(1);
    EXPECT_EQ(window.txtComments->text(), "Pool");
    EXPECT_EQ(ui->events, QStringList{kGone});
}

// The row shown is deleted elsewhere during its edit: neither saving nor undoing pretends it is still there.
TEST_P(VanishedRowTest, DoneOrUndoOnARowDeletedDuringItsEditShowsOneMessageAndDropsTheRow) {
    for (const char* ending : {"Edit", "Undo"}) {
        SCOPED_TRACE(ending);
        ui->events.clear();
        window.list->setSelectedRowIndex(0);
        const qint64 key = window.connection->CurrentPrimaryKeyValue().toLongLong();
        window.press("Edit");
        window.txtComments->setText("Changed");
        deleteElsewhere(key);
        window.press(ending);

        EXPECT_EQ(ui->events, QStringList{kGone});
        EXPECT_EQ(window.list->RowWithTag(key), -1);
        expectNoRowShown();
        EXPECT_EQ(db.stored(key, "comment").toString(), "<no row>");
    }
    EXPECT_EQ(db.storedCount(), 1);
    EXPECT_EQ(window.listRows(), QStringList{"2026-01-07 12:15:00 | 320 | Calories Burned"});
}

// A delete of a row that is gone already tells so, rather than reporting nothing as if it had deleted it.
TEST_P(VanishedRowTest, DeletingARowDeletedElsewhereShowsOneMessageAndDropsTheRow) {
    window.list->setSelectedRowIndex(1);
    deleteElsewhere(2);
    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");

    EXPECT_EQ(ui->events, (QStringList{"beep", "question: Are you sure you want to delete this record?", kGone}));
    EXPECT_EQ(window.list->RowWithTag(2), -1);
    expectNoRowShown();
    expectStoredUntouched(2);
}

RUN_ON_EVERY_ENGINE(VanishedRowTest);

}  // namespace
