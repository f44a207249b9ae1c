#include "formbind/controls/DateTimePicker.h"
#include "platform/ui/HandlerBoundary.h"
#include "platform/ui/UiServices.h"
#include "platform/db/ValueText.h"
#include "platform/db/DatabaseColumn.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace FormBind {

namespace {

// Hours and minutes as the locale's clock shows them: 12 hours with AM/PM or 24 hours.
QString clockFormat(const QLocale& locale) {
    const bool twelveHours = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('a'), Qt::CaseInsensitive);
    return twelveHours ? QStringLiteral("h:mm AP") : QStringLiteral("HH:mm");
}

// The wall-clock date and time a moment shows, in a zone without clock changes.
QDateTime wallClock(const QDate& day, const QTime& time) { return QDateTime(day, time, Qt::UTC); }
QDateTime wallClock(const QDateTime& moment) { return wallClock(moment.date(), moment.time()); }

// The day the calendar opens on while the picker holds no value: the first of the stored
// text's month where its year and month read, else today.
QDate openingDay(const QString& storedText) {
    const QDate month = QDate::fromString(storedText.left(7), QStringLiteral("yyyy-MM"));
    return month.isValid() ? month : ui::services().now().date();
}

}  // namespace

DateTimePicker::DateTimePicker(QWidget* parent)
    : QWidget(parent), calendar_(new QCalendarWidget(this)), clock_(new QTimeEdit(this)), storedText_(new QLabel(this)),
      selected_(wallClock(QDateTime::currentDateTime())) {
    calendar_->setObjectName(QStringLiteral("calendar"));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGridVisible(false);
    clock_->setObjectName(QStringLiteral("clock"));
    clock_->setAlignment(Qt::AlignCenter);
    useLocaleClock();
    storedText_->setObjectName(QStringLiteral("storedText"));
    storedText_->setWordWrap(true);
    // The clock and the stored text beside it are as wide as a date, whatever the text holds,
    // so that the calendar keeps its width from one reading to the next.
    storedText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const int dateWidth = storedText_->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 "));
    storedText_->setMinimumWidth(dateWidth);
    clock_->setMinimumWidth(dateWidth);
    storedText_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    storedText_->hide();

    auto* clockColumn = new QVBoxLayout;
    clockColumn->addWidget(clock_);
    clockColumn->addWidget(storedText_);
    clockColumn->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(calendar_, 1);
    layout->addLayout(clockColumn);

    // The picker takes the focus for its calendar, and the tab key moves on to the clock.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(calendar_);
    showSelected();
    connect(calendar_, &QCalendarWidget::selectionChanged, this, ui::guarded(this, &DateTimePicker::dayPicked));
    // A click on the day already selected picks it too: while no value is held, that day is not marked as picked.
    connect(calendar_, &QCalendarWidget::clicked, this, ui::guarded(this, &DateTimePicker::dayPicked));
    connect(clock_, &QTimeEdit::timeChanged, this, ui::guarded(this, &DateTimePicker::timePicked));
    clock_->installEventFilter(this);
}

bool DateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == clock_ && event->type() == QEvent::KeyPress) {
        // A time typed over the whole selected time is taken from its first field on; the
        // editor alone would refuse the first character and fill in only the later fields.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // The blank before AM/PM moves on to it, as the colon moves on to the minutes.
        const bool atMinutesOrAmPm = clock_->currentSection() & (QDateTimeEdit::MinuteSection | QDateTimeEdit::AmPmSection);
        if (typed == QLatin1String(" ") && atMinutesOrAmPm && (clock_->displayedSections() & QDateTimeEdit::AmPmSection)) {
            clock_->setSelectedSection(QDateTimeEdit::AmPmSection);
            return true;
        }
        const QLineEdit* text = clock_->findChild<QLineEdit*>();
        const bool printable = !typed.isEmpty() && typed[0].isPrint();
        if (printable && !selected_.isValid()) {
            // Typing a time over the empty clock picks the day the calendar shows, at the time typed.
            setSelectedDate(wallClock(calendar_->selectedDate(), clock_->minimumTime()));
            clock_->setSelectedSection(clock_->sectionAt(0));
        } else if (printable && text && text->hasSelectedText() && text->selectedText() == text->text()) {
            clock_->setSelectedSection(clock_->sectionAt(0));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DateTimePicker::setSelectedDate(const QDateTime& moment) {
    select(wallClock(moment), ValueText::secondFraction(moment));
}

void DateTimePicker::select(const QDateTime& picked, const QString& fraction) {
    if (!picked.isValid() || (picked == selected_ && fraction == fraction_)) return;
    selected_ = picked;
    fraction_ = fraction;
    unshownText_.clear();
    showSelected();
    Event_DateChanged(selected_);
}

void DateTimePicker::showNoValue(const QString& storedText) {
    selected_ = QDateTime();
    fraction_.clear();
    unshownText_ = storedText;
    showSelected();
}

void DateTimePicker::setDisplayMode(DisplayModes mode) {
    displayMode_ = mode;
    clock_->setVisible(mode == DateAndTime);
}

void DateTimePicker::Event_Opening() {
    setEnabled(false);
    emit Opening();
}

void DateTimePicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) useLocaleClock();
    if (event->type() == QEvent::EnabledChange) greyWeekends(!isEnabled());
    QWidget::changeEvent(event);
}

void DateTimePicker::greyWeekends(bool grey) {
    // The calendar marks weekends in red even while it is disabled; greyed, they look disabled too.
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday}) {
        if (!weekendLook_.contains(day)) weekendLook_.insert(day, calendar_->weekdayTextFormat(day));
        QTextCharFormat look = weekendLook_.value(day);
        if (grey) look.setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        calendar_->setWeekdayTextFormat(day, look);
    }
}

void DateTimePicker::Event_DateChanged(const QDateTime& picked) {
    // An unbound picker reports nothing: its design-time date is no edit.
    if (!Connector) return;
    emit DateChanged(picked);
    notifyRowChange();
}

void DateTimePicker::dayPicked() {
    const QDate day = calendar_->selectedDate();
    if (selected_.isValid() && day == selected_.date()) return;
    // The time of day stays as it was, seconds and their fraction included; with no value held, it is the clock's.
    if (selected_.isValid())
        select(wallClock(day, selected_.time()), fraction_);
    else
        setSelectedDate(wallClock(day, clock_->minimumTime()));
}

void DateTimePicker::timePicked() {
    const QTime shown = clock_->time();
    const QTime current = selected_.time();
    if (selected_.isValid() && shown.hour() == current.hour() && shown.minute() == current.minute()) return;
    // The clock shows no seconds: the time picked is the one shown, on the full minute.
    const QDate day = selected_.isValid() ? selected_.date() : calendar_->selectedDate();
    setSelectedDate(wallClock(day, QTime(shown.hour(), shown.minute())));
}

void DateTimePicker::showSelected() {
    // Only a part that shows something else is rewritten: rewriting the clock while the user
    // types in it would move the cursor under their fingers.
    const QSignalBlocker quietCalendar(calendar_);
    const QSignalBlocker quietClock(clock_);
    const bool holdsValue = selected_.isValid();
    calendar_->setPalette(holdsValue ? QPalette() : unmarkedDays());
    // The clock shows this text in place of its lowest time, which it holds while there is no value.
    clock_->setSpecialValueText(holdsValue ? QString() : QStringLiteral("--:--"));
    storedText_->setText(unshownText_);
    storedText_->setVisible(!holdsValue && !unshownText_.isEmpty());
    const QDate day = holdsValue ? selected_.date() : openingDay(unshownText_);
    if (calendar_->selectedDate() != day) calendar_->setSelectedDate(day);
    const QTime shown = holdsValue ? QTime(selected_.time().hour(), selected_.time().minute()) : clock_->minimumTime();
    if (clock_->time() != shown) clock_->setTime(shown);
}

QPalette DateTimePicker::unmarkedDays() const {
    QPalette look = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        look.setColor(group, QPalette::Highlight, look.color(group, QPalette::Base));
        look.setColor(group, QPalette::HighlightedText, look.color(group, QPalette::Text));
    }
    return look;
}

void DateTimePicker::useLocaleClock() { clock_->setDisplayFormat(clockFormat(locale())); }

void DateTimePicker::ShowColumnValue(const DatabaseColumn* value) {
    if (!value) {
        // A new row's date is now, in whole seconds, as the program writes its dates.
        const QDateTime now = ui::services().now();
        setSelectedDate(now.addMSecs(-now.time().msec()));
        return;
    }
    const QDateTime moment = value->DateTimeValue();
    if (moment.isValid())
        select(wallClock(moment), ValueText::secondFraction(value->Value()));
    else
        showNoValue(value->StringValue());
}

ControlValue DateTimePicker::ReadValue(const std::function<int()>&) const {
    // Holding no value, the picker leaves its column as stored.
    if (!selected_.isValid()) return {};
    if (DisplayMode() == DateAndTime) {
        const QString wholeSeconds = ValueText::sqlDateTime(SelectedDate());
        return ControlValue::plain(fraction_.isEmpty() ? wholeSeconds : wholeSeconds + QLatin1Char('.') + fraction_);
    }
    return ControlValue::plain(SelectedDate().date().toString(QStringLiteral("yyyy-MM-dd")));
}

}  // namespace FormBind
