/*
 * Implements the shared window fixture. SetUp provisions a data file in the temporary home, and
 * open inserts readings straight through SQLite before taking the window instance and waiting for
 * its table connection to signal Opening. Helpers read stored values back and imitate segment
 * presses, mouse clicks and key presses with events sent synchronously. TearDown deletes the
 * window found among the top-level widgets, so it does not outlive the test.
 */
#include "tests/windows/MainWindowFixture.h"

#include "formbind/connection/TableConnection.h"
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/DateTimePicker.h"
#include "formbind/controls/EditingButton.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "platform/ui/CompactTableModel.h"
#include "platform/db/RowSet.h"
#include "platform/db/SQLiteDatabase.h"
#include "tests/support/Wait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

const QList<MainWindowFixture::Reading>& MainWindowFixture::sampleReadings() {
    // A function-local static is built once and returned by reference; callers that add readings
    // copy it first.
    static const QList<Reading> readings = {
        {"2026-03-01 07:15:00", 5, "Distance Kilometers", "Running", "High", "Park loop"},
        {"2026-03-02 18:40:00", 320, "Calories Burned", "Biking", "Moderate", ""},
        {"2026-03-04 06:05:00", 45, "Duration Minutes", "Yoga", "Low", "Before work"},
        {"2026-03-05 12:30:00", 12000, "Steps", "Walking", "Low", "Lunch walk"},
    };
    return readings;
}

void MainWindowFixture::SetUp() { home.provisionDataFile(); }

void MainWindowFixture::TearDown() {
    // Deleting the window deletes its pop-ups, which are top-level widgets too.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window1*>(widget)) {
            delete window;
            // Deleting the window also deletes its pop-ups, which are still in the copied list, so
            // the loop must stop rather than touch them.
            break;
        }
    }
}

void MainWindowFixture::addReadings(const QList<Reading>& readings) const {
    // Each call opens its own connection; the values are bound as parameters, not spliced into the
    // text.
    SQLiteDatabase db(home.dataFile());
    for (const Reading& r : readings)
        db.ExecuteSQL("INSERT INTO Tracking (DateTime, Amount, MeasureType, Activity, Intensity, Comment) "
                      "VALUES (?, ?, ?, ?, ?, ?)",
                      {r.dateTime, r.amount, r.measureType, r.activity, r.intensity, r.comment});
}

qint64 MainWindowFixture::storedCount(const QString& file) const {
    SQLiteDatabase db(file);
    // COUNT(*) always gives one row, whose first column is the count.
    return db.SelectSQL("SELECT COUNT(*) FROM Tracking")->ColumnAt(0).IntegerValue();
}

QString MainWindowFixture::storedText(const QString& column, const QString& dateTime) const {
    SQLiteDatabase db(home.dataFile());
    // The column name is spliced into the statement because identifiers cannot be bound; only the
    // date-time is a parameter.
    return db.SelectSQL("SELECT " + column + " FROM Tracking WHERE DateTime = ?", {dateTime})->ColumnAt(0).StringValue();
}

Window1* MainWindowFixture::open(const QList<Reading>& readings) {
    // Readings go in before the window opens, so its first load already sees them.
    addReadings(readings);
    Window1* window = Window1::instance();
    bool opened = false;
    // The guard is the connection's context: when it is destroyed on return, the connection ends
    // and the lambda can no longer write to the dead local flag.
    QObject guard;
    QObject::connect(window->TrackingConnection(), &FormBind::TableConnection::Opening, &guard, [&] { opened = true; });
    EXPECT_TRUE(waitUntil([&] { return opened; }));
    return window;
}

QStringList MainWindowFixture::listRows(Window1* window) {
    QStringList rows;
    FormBind::QueryRowsListBox* list = window->SearchResults();
    for (int row = 0; row < list->RowCount(); ++row)
        rows << QStringList{list->CellTextAt(row, 0), list->CellTextAt(row, 1), list->CellTextAt(row, 2)}.join(" | ");
    return rows;
}

void MainWindowFixture::press(Window1* window, const QString& caption) {
    FormBind::EditingButton* button = window->EditingButton1();
    for (int i = 0; i < button->SegmentCount(); ++i)
        if (button->SegmentCaption(i) == caption) return button->segmentWidget(i)->click();
    ADD_FAILURE() << "no segment " << caption.toStdString();
}

void MainWindowFixture::enterNewReading(Window1* window) {
    press(window, "New");
    window->dtpDate()->setSelectedDate(QDateTime(QDate(2026, 4, 1), QTime(6, 30)));
    window->numAmount()->setText("42");
    window->cmbMeasureType()->setCurrentText("Laps");
    window->cmbActivity()->setCurrentText("Swimming");
    window->cmbIntensity()->setCurrentText("High");
}

void MainWindowFixture::click(QWidget* widget, QPoint at) {
    // The same point in widget and screen coordinates, as a real mouse event carries both.
    const QPointF local(at), global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the press has been handled when it returns.
    QApplication::sendEvent(widget, &press);
    // On release no button is still held, hence NoButton for the held buttons.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void MainWindowFixture::typeKey(QWidget* widget, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void MainWindowFixture::clickListRow(Window1* window, int row) {
    FormBind::QueryRowsListBox* list = window->SearchResults();
    // Item views take mouse events on their viewport, so the row's rectangle and the click use
    // viewport coordinates.
    click(list->viewport(), list->visualRect(list->rowsModel()->index(row, 0)).center());
}

QRect MainWindowFixture::contentRect(Window1* window, const char* name) {
    auto* control = find(window, name);
    if (!control) {
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    // Maps the control's origin into the central widget, so nested controls are measured in
    // content-area coordinates too.
    return QRect(control->mapTo(content(window), QPoint(0, 0)), control->size());
}
