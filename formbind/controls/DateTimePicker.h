#pragma once

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/OpeningHandler.h"

#include <QDateTime>
#include <QHash>
#include <QTextCharFormat>
#include <QWidget>

class QCalendarWidget;
class QTimeEdit;

namespace FormBind {

// A date and time (or date only) bound to a column of SQL date-time text, shown
// as a month calendar beside a time of day in hours and minutes on the locale's
// clock. It keeps the whole value it was given, seconds included, and changes
// only the part the user picks. It starts disabled.
class DateTimePicker : public QWidget, public BoundEntryControl, public OpeningHandler {
    Q_OBJECT
public:
    enum DisplayModes { DateAndTime = 0, DateOnly = 1 };

    explicit DateTimePicker(QWidget* parent = nullptr);

    QDateTime SelectedDate() const { return selected_; }
    void setSelectedDate(const QDateTime& moment);
    DisplayModes DisplayMode() const { return displayMode_; }
    // Date only hides the clock.
    void setDisplayMode(DisplayModes mode);

    bool HasValue() const override { return true; }
    QWidget* widget() override { return this; }
    void ShowColumnValue(const DatabaseColumn* value) override;
    ControlValue ReadValue(const std::function<int()>& columnType) const override;
    void Event_Opening() override;

signals:
    void DateChanged(const QDateTime& picked);
    void Opening();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Event_DateChanged(const QDateTime& picked);
    void dayPicked();
    void timePicked();
    // Shows the value without reporting the calendar's and clock's own changes back.
    void showSelected();
    void useLocaleClock();
    void greyWeekends(bool grey);

    QCalendarWidget* calendar_;
    QTimeEdit* clock_;
    QDateTime selected_;
    DisplayModes displayMode_ = DateAndTime;
    QHash<Qt::DayOfWeek, QTextCharFormat> weekendLook_;  // the calendar's own, while enabled
};

}  // namespace FormBind
