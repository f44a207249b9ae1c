// A stored date and time is wall-clock text: the picker shows and saves every time of
// every day, and a stored text it cannot show is kept as stored, never replaced by the
// date of the reading shown before.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/ScopedTimeZone.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QTableView>
#include <QTimeEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class StoredDateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.waitForOpening());
        calendar = window.dtpDate->findChild<QCalendarWidget*>();
        clock = window.dtpDate->findChild<QTimeEdit*>();
        storedText = window.dtpDate->findChild<QLabel*>("storedText");
        ASSERT_TRUE(calendar && clock && storedText);
    }

    static QList<TrackingDatabase::Reading> readings() {
        return {
            {"2026-01-05 07:30:00", 5.5, "Distance", "Running", "Moderate", "Morning run"},
            {"2026-03-29 02:30:00", 45, "Duration", "Cycling", "High", "Night ride"},  // the hour the clocks skip
            {"2026-02-30 10:00:00", 320, "Calories Burned", "Swimming", "Low", "Pool"},
            {"garbage date", 12, "Steps", "Walking", "Low", "Walk"},
        };
    }

    QString storedDate(qint64 key) const { return db.stored(key, "datetime").toString(); }

    // Clicks the day the calendar's page shows with that number.
    void clickDay(int day) {
        auto* days = calendar->findChild<QTableView*>();
        QAbstractItemModel* model = days->model();
        for (int row = 1; row < model->rowCount(); ++row)  // row 0 holds the weekday names
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                const bool otherMonth = (row <= 1 && index.data().toInt() > 7) || (row >= 4 && index.data().toInt() < 15);
                if (index.data().toInt() == day && !otherMonth) {
                    QWidget* cells = days->viewport();
                    const QPointF at(days->visualRect(index).center()), global(cells->mapToGlobal(at));
                    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(cells, &press);
                    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                                        Qt::NoModifier);
                    QApplication::sendEvent(cells, &release);
                    return;
                }
            }
        ADD_FAILURE() << "no day " << day;
    }

    ScopedTimeZone berlin{"Europe/Berlin"};
    ScopedRecordingUi ui;
    TrackingDatabase db{TrackingDatabase::SQLite, readings()};
    BoundTestWindow window{db.database};
    QCalendarWidget* calendar = nullptr;
    QTimeEdit* clock = nullptr;
    QLabel* storedText = nullptr;
};

TEST_F(StoredDateTimeTest, ATimeTheClockChangeSkipsIsShownPickedAndSavedUnchanged) {
    window.list->setSelectedRowIndex(0);
    window.list->setSelectedRowIndex(1);
    EXPECT_EQ(window.dtpDate->SelectedDate().date(), QDate(2026, 3, 29));
    EXPECT_EQ(window.dtpDate->SelectedDate().time(), QTime(2, 30));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 29));
    EXPECT_EQ(clock->time(), QTime(2, 30));

    window.press("Edit");
    window.press("Edit");
    EXPECT_EQ(storedDate(2), "2026-03-29 02:30:00");

    // Picked by hand, on a new reading too.
    window.press("Edit");
    clock->setTime(QTime(2, 45));
    window.press("Edit");
    EXPECT_EQ(storedDate(2), "2026-03-29 02:45:00");
    window.press("New");
    calendar->setSelectedDate(QDate(2026, 3, 29));
    clock->setTime(QTime(2, 15));
    window.numAmount->setText("3");
    window.cmbMeasureType->setText("Steps");
    window.press("Edit");
    EXPECT_EQ(storedDate(5), "2026-03-29 02:15:00");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

TEST_F(StoredDateTimeTest, AValueThePickerCannotShowIsKeptAsStoredUntilANewOneIsPicked) {
    struct Case {
        int row;
        QString stored;
        bool typeATime;  // else click a day
    };
    for (const Case& c : {Case{2, "2026-02-30 10:00:00", false}, Case{3, "garbage date", true}}) {
        SCOPED_TRACE(c.stored.toStdString());
        const qint64 key = c.row + 1;
        const QStringList told{"This record holds a value that cannot be shown: datetime \"" + c.stored +
                               "\". It is kept as stored unless you set a new one."};
        ui->messages.clear();
        window.list->setSelectedRowIndex(0);
        window.list->setSelectedRowIndex(c.row);

        // Shown as holding no date: no time on the clock, the stored text beside it.
        EXPECT_FALSE(window.dtpDate->SelectedDate().isValid());
        EXPECT_EQ(clock->text(), "--:--");
        EXPECT_TRUE(storedText->isVisible());
        EXPECT_EQ(storedText->text(), c.stored);
        EXPECT_EQ(ui->messages, told);

        // Saved unchanged, alone or beside a changed amount.
        window.press("Edit");
        EXPECT_FALSE(window.segmentEnabled("Undo"));
        window.press("Edit");
        EXPECT_EQ(storedDate(key), c.stored);
        window.press("Edit");
        window.numAmount->setText("7");
        EXPECT_TRUE(window.segmentEnabled("Undo"));
        window.press("Edit");
        EXPECT_EQ(storedDate(key), c.stored);
        EXPECT_DOUBLE_EQ(db.stored(key, "amount").toDouble(), 7);

        // Shown again, it is not told again.
        window.list->setSelectedRowIndex(0);
        window.list->setSelectedRowIndex(c.row);
        EXPECT_EQ(ui->messages, told);

        // Any day the user clicks is picked, the one the calendar's page opened on too, at the
        // clock's first time; a time typed into the empty clock is picked on the day the page shows.
        window.press("Edit");
        const QTime time = c.typeATime ? QTime(20, 30) : QTime(0, 0);
        if (c.typeATime) {
            for (const QChar character : time.toString(clock->displayFormat())) {
                QKeyEvent press(QEvent::KeyPress, QKeySequence(character)[0].key(), Qt::NoModifier, QString(character));
                QApplication::sendEvent(clock, &press);
            }
        } else {
            clickDay(calendar->selectedDate().day());
        }
        ASSERT_TRUE(window.dtpDate->SelectedDate().isValid());
        EXPECT_EQ(window.dtpDate->SelectedDate().time(), time);
        EXPECT_EQ(clock->text(), time.toString(clock->displayFormat()));
        EXPECT_FALSE(storedText->isVisible());
        EXPECT_TRUE(window.segmentEnabled("Undo"));
        const QDate picked = calendar->selectedDate();
        window.press("Edit");
        EXPECT_EQ(storedDate(key), picked.toString("yyyy-MM-dd") + " " + time.toString("HH:mm:ss"));
        EXPECT_EQ(ui->messages, told);
    }
}

TEST_F(StoredDateTimeTest, ASearchThatListsSuchAReadingFirstTellsOfItOnce) {
    window.search->setFocus();
    // Every keystroke searches again and shows the first reading found, the same each time.
    for (const QChar key : QString("garbage")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
        QApplication::sendEvent(window.search, &press);
    }
    EXPECT_EQ(window.listRows(), QStringList{"garbage date | 12 | Steps"});
    EXPECT_FALSE(window.dtpDate->SelectedDate().isValid());
    EXPECT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
}

}  // namespace
