// A long result reaches the list in steps from the event loop; the list never
// mixes two results and never refills after it was emptied.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

namespace {

class LongFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.database->ExecuteSQL(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
            "INSERT INTO tracking (datetime, amount, measuretype, activity, intensity, comment) "
            "SELECT printf('2025-%02d-%02d 08:00:00', i % 12 + 1, i % 28 + 1), i % 500, 'Steps', 'Walking', "
            "'Low', 'reading ' || i FROM n");
        QObject::connect(window.list, &FormBind::QueryRowsListBox::FillFinished, [this] { ++finished; });
        ASSERT_TRUE(window.waitForOpening());
        ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }, 10000));
    }

    TrackingDatabase db{TrackingDatabase::SQLite, {}};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
    int finished = 0;
};

TEST_F(LongFillTest, EveryRowArrivesOnceAndTheFirstIsShownAtOnce) {
    EXPECT_EQ(window.list->RowCount(), 60000);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(window.list->RowTagAt(59999).toLongLong(), 60000);
    EXPECT_EQ(window.txtComments->text(), "reading 1");
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST_F(LongFillTest, ANewSearchReplacesAFillStillUnderWay) {
    window.search->setText("2025-01");  // a long result, filling in steps
    window.search->setText("2025-02-15");
    ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }, 10000));
    const qint64 expected = db.database
                                ->SelectSQL("SELECT COUNT(*) FROM tracking WHERE datetime LIKE '2025-02-15%'")
                                ->ColumnAt(0)
                                .IntegerValue();
    EXPECT_EQ(window.list->RowCount(), expected);
    for (int row = 0; row < window.list->RowCount(); ++row)
        ASSERT_TRUE(window.list->CellTextAt(row, 0).startsWith("2025-02-15"));
}

TEST_F(LongFillTest, EmptyingTheListDropsTheRowsStillToCome) {
    window.search->setText("2");
    window.list->RemoveAllRows();
    pumpEvents(300);
    EXPECT_EQ(window.list->RowCount(), 0);
    EXPECT_FALSE(window.list->IsFilling());
}

}  // namespace
