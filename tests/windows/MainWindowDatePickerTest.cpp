#include "tests/windows/MainWindowFixture.h"

#include "formbind/controls/DateTimePicker.h"
#include "formbind/controls/EditingButton.h"
#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTableView>
#include <QTimeEdit>

namespace {

class MainWindowDatePickerTest : public MainWindowFixture {
protected:
    QString storedDateTime() const {
        SQLiteDatabase db(home.dataFile());
        return db.SelectSQL("SELECT DateTime FROM Tracking ORDER BY ID LIMIT 1")->ColumnAt(0).StringValue();
    }
    static void key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(widget, &press);
    }
    static void type(QWidget* widget, const QString& text) {
        for (const QChar c : text) key(widget, QKeySequence(c)[0].key(), Qt::NoModifier, c);
    }
    // Clicks a day of the month the calendar shows.
    static void clickDay(QCalendarWidget* calendar, int day) {
        auto* days = calendar->findChild<QTableView*>();
        QAbstractItemModel* model = days->model();
        for (int row = 1; row < model->rowCount(); ++row)  // row 0 holds the weekday names
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                // The first week may end the month before, the last ones start the next.
                const bool before = row <= 1 && index.data().toInt() > 7;
                const bool after = row >= 4 && index.data().toInt() < 15;
                if (index.data().toInt() == day && !before && !after)
                    return click(days->viewport(), days->visualRect(index).center());
            }
        ADD_FAILURE() << "no day " << day;
    }
};

TEST_F(MainWindowDatePickerTest, ACalendarAndAClockShowTheReadingTakeMouseAndKeysAndKeepUntouchedSeconds) {
    Window1* window = open({{"2026-03-01 07:15:42", 5, "Laps", "Swimming", "Low", ""}});
    FormBind::DateTimePicker* picker = window->dtpDate();
    auto* calendar = picker->findChild<QCalendarWidget*>();
    auto* clock = picker->findChild<QTimeEdit*>();
    ASSERT_TRUE(calendar && clock);
    // Hours and minutes on the locale's clock, beside a month calendar that fills the box.
    EXPECT_FALSE(clock->displayFormat().contains('s'));
    EXPECT_EQ(clock->displayFormat().contains("AP"), QLocale().timeFormat(QLocale::ShortFormat).contains("AP", Qt::CaseInsensitive));
    EXPECT_EQ(calendar->height(), picker->height());
    EXPECT_GT(calendar->width(), picker->width() / 2);
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 1));
    EXPECT_EQ(clock->time(), QTime(7, 15));
    // Browsing: shown, but greyed like the other entry controls.
    EXPECT_FALSE(calendar->isEnabled());
    EXPECT_FALSE(clock->isEnabled());

    // Editing and saving without touching the picker keeps the reading's time, seconds included.
    press(window, "Edit");
    EXPECT_TRUE(calendar->isEnabled() && clock->isEnabled());
    EXPECT_FALSE(window->EditingButton1()->SegmentEnabled(2));  // nothing changed yet
    press(window, "Done");
    EXPECT_EQ(storedDateTime(), "2026-03-01 07:15:42");

    // A click on a day keeps the time; a key moves on a day; the clock's hour steps with the arrow key.
    press(window, "Edit");
    clickDay(calendar, 20);
    EXPECT_EQ(picker->SelectedDate(), QDateTime(QDate(2026, 3, 20), QTime(7, 15, 42), Qt::UTC));
    EXPECT_TRUE(window->EditingButton1()->SegmentEnabled(2));  // Undo: the row differs
    key(calendar->findChild<QTableView*>(), Qt::Key_Right);
    EXPECT_EQ(picker->SelectedDate().date(), QDate(2026, 3, 21));
    clock->setFocus();
    key(clock, Qt::Key_Home);
    key(clock, Qt::Key_Up);
    EXPECT_EQ(clock->time(), QTime(8, 15));
    // A whole time typed over the selection is taken as typed.
    key(clock, Qt::Key_A, Qt::ControlModifier);
    type(clock, QTime(20, 30).toString(clock->displayFormat()));
    EXPECT_EQ(clock->time(), QTime(20, 30));
    press(window, "Done");
    EXPECT_EQ(storedDateTime(), "2026-03-21 20:30:00");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

}  // namespace
