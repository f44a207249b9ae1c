// A date and time stored with a fraction of a second keeps it when the user picks another
// day: the picker holds the time as stored, to the last digit of its fraction, and writes it.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <QCalendarWidget>
#include <QTimeEdit>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class SecondFractionTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    void SetUp() override { ASSERT_TRUE(window.waitForOpening()); }

    // The date column as a server's own type with microseconds; on SQLite it stays text.
    bool typedDateColumn() {
        if (GetParam() == TrackingDatabase::PostgreSQL)
            db.database->ExecuteSQL("ALTER TABLE tracking ALTER COLUMN datetime TYPE TIMESTAMP(6) "
                                    "USING datetime::timestamp(6)");
        if (GetParam() == TrackingDatabase::MySQL) db.database->ExecuteSQL("ALTER TABLE tracking MODIFY datetime DATETIME(6)");
        return true;
    }

    TrackingDatabase db{GetParam(), TrackingDatabase::sampleReadings()};
    bool typed = typedDateColumn();
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
};

TEST_P(SecondFractionTest, APickedDayKeepsTheTimeToTheLastDigitOfItsFraction) {
    auto* calendar = window.dtpDate->findChild<QCalendarWidget*>();
    auto* clock = window.dtpDate->findChild<QTimeEdit*>();
    ASSERT_TRUE(calendar && clock);
    // The last is a hair before the next minute, which the clock must not show.
    for (const char* time : {"07:30:15.250", "07:30:15.123456", "07:30:59.9996"}) {
        SCOPED_TRACE(time);
        db.secondConnection()->ExecuteSQL("UPDATE tracking SET datetime = " + db.database->Placeholder(1) + " WHERE id = 1",
                                          {QStringLiteral("2026-01-05 ") + time});
        window.list->setSelectedRowIndex(1);
        window.list->setSelectedRowIndex(0);
        const QString before = db.stored(1, "datetime").toString();
        ASSERT_TRUE(before.startsWith("2026-01-05 07:30:")) << before.toStdString();
        EXPECT_EQ(clock->time(), QTime(7, 30));

        window.press("Edit");
        calendar->setSelectedDate(QDate(2026, 1, 6));
        window.press("Edit");
        EXPECT_EQ(db.stored(1, "datetime").toString(), QString(before).replace("2026-01-05", "2026-01-06"));
        EXPECT_EQ(clock->time(), QTime(7, 30));
    }

    // A time the user picks on the clock is on the full minute.
    window.press("Edit");
    clock->setTime(QTime(8, 45));
    window.press("Edit");
    // In the program's own spelling; a server spells it as its column does.
    const QString picked = db.stored(1, "datetime").toString();
    if (GetParam() == TrackingDatabase::SQLite) {
        EXPECT_EQ(picked, "2026-01-06 08:45:00");
    } else {
        EXPECT_TRUE(picked.startsWith("2026-01-06 08:45:00")) << picked.toStdString();
    }
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

RUN_ON_EVERY_ENGINE(SecondFractionTest);

}  // namespace
