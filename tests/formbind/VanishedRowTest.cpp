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

// The row shown is deleted elsewhere during its edit: undoing does not pretend it is still there.
TEST_P(VanishedRowTest, UndoOnARowDeletedDuringItsEditShowsOneMessageAndDropsTheRow) {
    window.list->setSelectedRowIndex(0);
    window.press("Edit");
    window.txtComments->setText("Changed");
    deleteElsewhere(1);
    window.press("Undo");

    EXPECT_EQ(ui->events, QStringList{kGone});
    EXPECT_EQ(window.list->RowWithTag(1), -1);
    expectNoRowShown();
    expectStoredUntouched(1);
}

// The row edited is gone when Done would save it, deleted by another program or given another key: the
// form says that nothing was saved and keeps every value it shows as a new record, which is stored only
// once Done is pressed again; nothing typed is lost, and nothing is written unasked.
TEST_P(VanishedRowTest, DoneOnARowGoneDuringItsEditKeepsTheValuesAsANewRecordUntilDone) {
    const struct {
        const char* what;
        QString elsewhere;
        qint64 storedWhileKept;
    } cases[] = {
        {"deleted", "DELETE FROM tracking WHERE id = 1", 2},
        {"its key changed", "UPDATE tracking SET id = 101 WHERE id = 1", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrackingDatabase fresh(GetParam(), TrackingDatabase::sampleReadings());
        ScopedRecordingUi recording;
        BoundTestWindow form(fresh.database);
        ASSERT_TRUE(form.waitForOpening());
        ASSERT_EQ(form.connection->CurrentPrimaryKeyValue().toLongLong(), 1);
        form.press("Edit");
        form.txtComments->setText("Changed");
        fresh.secondConnection()->ExecuteSQL(c.elsewhere);
        form.press("Edit");

        EXPECT_EQ(recording->events,
                  QStringList{kGone + " Your changes were not saved. The form keeps them as a new record: Done stores "
                                      "it, Undo drops it."});
        EXPECT_TRUE(form.connection->IsEditingRow());
        EXPECT_TRUE(form.connection->IsNewRowPending());
        EXPECT_EQ(form.editCaption(), "Done");
        EXPECT_TRUE(form.segmentEnabled("Undo"));
        EXPECT_FALSE(form.segmentEnabled("Delete"));
        EXPECT_TRUE(form.txtComments->isEnabled());
        EXPECT_EQ(form.txtComments->text(), "Changed");
        EXPECT_EQ(form.numAmount->text(), "5.5");
        EXPECT_EQ(form.cmbMeasureType->Text(), "Distance");
        EXPECT_EQ(form.list->RowWithTag(1), -1);
        EXPECT_EQ(form.list->SelectedRowCount(), 0);
        EXPECT_EQ(fresh.storedCount(), c.storedWhileKept);
        EXPECT_EQ(fresh.stored(1, "comment").toString(), "<no row>");

        form.press("Edit");
        EXPECT_EQ(recording->events.size(), 1) << recording->events.join("; ").toStdString();
        EXPECT_FALSE(form.connection->IsEditingRow());
        EXPECT_EQ(fresh.storedCount(), c.storedWhileKept + 1);
        const qint64 key = form.connection->CurrentPrimaryKeyValue().toLongLong();
        EXPECT_NE(key, 1);
        EXPECT_EQ(fresh.stored(key, "comment").toString(), "Changed");
        EXPECT_EQ(fresh.stored(key, "measuretype").toString(), "Distance");
        EXPECT_EQ(fresh.stored(key, "activity").toString(), "Running");
        EXPECT_DOUBLE_EQ(fresh.stored(key, "amount").toDouble(), 5.5);
        EXPECT_EQ(form.txtComments->text(), "Changed");
    }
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
