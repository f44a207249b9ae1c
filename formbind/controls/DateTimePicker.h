#pragma once

#include "formbind/controls/BoundEntryControl.h"
#include "formbind/controls/OpeningHandler.h"

#include <QDateTimeEdit>

namespace FormBind {

// A date and time (or date only) bound to a column of SQL date-time text; it starts disabled.
class DateTimePicker : public QDateTimeEdit, public BoundEntryControl, public OpeningHandler {
    Q_OBJECT
public:
    enum DisplayModes { DateAndTime = 0, DateOnly = 1 };

    explicit DateTimePicker(QWidget* parent = nullptr);

    QDateTime SelectedDate() const { return dateTime(); }
    void setSelectedDate(const QDateTime& moment) { setDateTime(moment); }
    DisplayModes DisplayMode() const { return displayMode_; }
    void setDisplayMode(DisplayModes mode);

    bool HasValue() const override { return true; }
    QWidget* widget() override { return this; }
    void Event_Opening() override;

signals:
    void DateChanged(const QDateTime& picked);
    void Opening();

private:
    void Event_DateChanged(const QDateTime& picked);

    DisplayModes displayMode_ = DateAndTime;
};

}  // namespace FormBind
