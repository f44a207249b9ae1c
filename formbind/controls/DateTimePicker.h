#pragma once

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/OpeningHandler.h"

#include <QDateTime>
#include <QHash>
#include <QTextCharFormat>
#include <QWidget>

class QCalendarWidget;
class QLabel;
class QTimeEdit;

namespace FormBind {

// A date and time (or date only) bound to a column of SQL date-time text, shown
// as a month calendar beside a time of day in hours and minutes on the locale's
// clock. It keeps the whole value it was given, seconds and their fraction included
// (to the last digit stored, finer than the milliseconds of SelectedDate), and changes
// only the part the user picks. It starts disabled.
//
// The value is wall-clock time with no time zone, held as UTC so that no clock
// change moves or drops it: 02:30 exists on the night the clocks go forward. A
// stored text that is no date and time holds no value: no day is marked, the
// clock shows no time and the stored text stands beside it, and saving leaves the
// column as stored until the user picks a day or a time.
class DateTimePicker : public QWidget, public BoundEntryControl, public OpeningHandler {
    Q_OBJECT
public:
    enum DisplayModes { DateAndTime = 0, DateOnly = 1 };

    explicit DateTimePicker(QWidget* parent = nullptr);

    // Invalid while the picker holds no value.
    QDateTime SelectedDate() const { return selected_; }
    // Takes the date and time the moment shows, whatever its time zone.
    void setSelectedDate(const QDateTime& moment);
    DisplayModes DisplayMode() const { return displayMode_; }
    // Date only hides the clock.
    void setDisplayMode(DisplayModes mode);

    bool HasValue() const override { return true; }
    QWidget* widget() override { return this; }
    void ShowColumnValue(const DatabaseColumn* value) override;
    ControlValue ReadValue(const std::function<int()>& columnType) const override;
    QString UnshownStoredText() const override { return unshownText_; }
    void Event_Opening() override;

signals:
    void DateChanged(const QDateTime& picked);
    void Opening();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Event_DateChanged(const QDateTime& picked);
    // Holds the wall-clock moment, with the digits of its fraction of a second.
    void select(const QDateTime& picked, const QString& fraction);
    void dayPicked();
    void timePicked();
    // Holds no value: the stored text, if any, is shown beside the clock instead.
    void showNoValue(const QString& storedText);
    // Shows the value, or that there is none, without reporting the calendar's and clock's own changes back.
    void showSelected();
    // A palette under which the calendar's selected day looks like any other.
    QPalette unmarkedDays() const;
    void useLocaleClock();
    void greyWeekends(bool grey);

    QCalendarWidget* calendar_;
    QTimeEdit* clock_;
    QLabel* storedText_;
    QDateTime selected_;
    QString fraction_;  // the digits of selected_'s fraction of a second, as given; empty for whole seconds
    QString unshownText_;
    DisplayModes displayMode_ = DateAndTime;
    QHash<Qt::DayOfWeek, QTextCharFormat> weekendLook_;  // the calendar's own, while enabled
};

}  // namespace FormBind
