// Edit and Done store only what the user set: a value no control was given a new value for
// stays byte for byte as stored, however its control spells it, and an edit of the comment
// writes the comment alone.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class UntouchedValuesTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    void SetUp() override { ASSERT_TRUE(window.waitForOpening()); }

    // Every stored column of the first reading but its comment, as the engine holds it: on
    // SQLite its storage class and bytes, elsewhere its value as text.
    QStringList storedBesidesComment() const {
        QStringList columns{"datetime", "amount", "measuretype", "activity", "intensity"};
        QStringList stored;
        for (const QString& column : columns) {
            if (GetParam() != TrackingDatabase::SQLite) {
                stored << db.stored(1, column).toString();
                continue;
            }
            stored << db.secondConnection()
                          ->SelectSQL(QString("SELECT typeof(%1) || ':' || hex(%1) FROM tracking WHERE id = 1").arg(column))
                          ->ColumnAt(0)
                          .StringValue();
        }
        return stored;
    }

    TrackingDatabase db{GetParam(), TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
};

TEST_P(UntouchedValuesTest, ADateSpelledOtherwiseStaysAsStoredWhenTheUserSetsNoOther) {
    // Spellings another program or an older file may hold, which the picker reads but would write otherwise.
    const QString spellings[] = {"2026-12-01T08:00:00+05:00", "2026-12-01T08:00:00Z", "2026-12-01 07:30:15.250",
                                 "2026-12-01",                "2026-12-01 08:00",     " 2026-12-01 08:00:00"};
    for (const QString& spelling : spellings) {
        SCOPED_TRACE(spelling.toStdString());
        db.secondConnection()->ExecuteSQL("UPDATE tracking SET datetime = " + db.database->Placeholder(1) +
                                              " WHERE id = 1",
                                          {spelling});
        window.list->setSelectedRowIndex(1);
        window.list->setSelectedRowIndex(0);
        const QStringList before = storedBesidesComment();
        ASSERT_TRUE(window.dtpDate->SelectedDate().isValid()) << "the picker cannot read this spelling";

        window.press("Edit");
        window.press("Edit");
        EXPECT_EQ(storedBesidesComment(), before) << "Done with nothing changed";

        window.press("Edit");
        window.txtComments->setText("Only the comment, " + spelling);
        window.press("Edit");
        EXPECT_EQ(db.stored(1, "comment").toString(), "Only the comment, " + spelling);
        EXPECT_EQ(storedBesidesComment(), before) << "a comment-only edit";
        EXPECT_EQ(window.editCaption(), "Edit");
    }
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();

    // A date the user picks is written in the program's own spelling.
    window.press("Edit");
    window.dtpDate->setSelectedDate(QDateTime(QDate(2026, 12, 2), QTime(9, 15)));
    window.press("Edit");
    EXPECT_EQ(db.stored(1, "datetime").toString(), "2026-12-02 09:15:00");
}

RUN_ON_EVERY_ENGINE(UntouchedValuesTest);

}  // namespace
