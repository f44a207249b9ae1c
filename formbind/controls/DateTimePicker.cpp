#include "formbind/controls/DateTimePicker.h"
#include "platform/ui/HandlerBoundary.h"
#include "platform/ui/UiServices.h"
#include "platform/db/ValueText.h"
#include "platform/db/DatabaseColumn.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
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

}  // namespace

DateTimePicker::DateTimePicker(QWidget* parent)
    : QWidget(parent), calendar_(new QCalendarWidget(this)), clock_(new QTimeEdit(this)),
      selected_(QDateTime::currentDateTime()) {
    calendar_->setObjectName(QStringLiteral("calendar"));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGridVisible(false);
    clock_->setObjectName(QStringLiteral("clock"));
    clock_->setAlignment(Qt::AlignCenter);
    useLocaleClock();

    auto* clockColumn = new QVBoxLayout;
    clockColumn->addWidget(clock_);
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
        if (!typed.isEmpty() && typed[0].isPrint() && text && text->hasSelectedText() &&
            text->selectedText() == text->text())
            clock_->setSelectedSection(clock_->sectionAt(0));
    }
    return QWidget::eventFilter(watched, event);
}

void DateTimePicker::setSelectedDate(const QDateTime& moment) {
    if (moment == selected_) return;
    selected_ = moment;
    showSelected();
    Event_DateChanged(selected_);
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
    if (day == selected_.date()) return;
    QDateTime picked = selected_;
    picked.setDate(day);  // the time of day stays as it was, seconds included
    setSelectedDate(picked);
}

void DateTimePicker::timePicked() {
    const QTime shown = clock_->time();
    const QTime current = selected_.time();
    if (shown.hour() == current.hour() && shown.minute() == current.minute()) return;
    // The clock shows no seconds: the time picked is the one shown, on the full minute.
    QDateTime picked = selected_;
    picked.setTime(QTime(shown.hour(), shown.minute()));
    setSelectedDate(picked);
}

void DateTimePicker::showSelected() {
    // Only a part that shows something else is rewritten: rewriting the clock while the user
    // types in it would move the cursor under their fingers.
    const QSignalBlocker quietCalendar(calendar_);
    const QSignalBlocker quietClock(clock_);
    if (calendar_->selectedDate() != selected_.date()) calendar_->setSelectedDate(selected_.date());
    const QTime shown(selected_.time().hour(), selected_.time().minute());
    if (clock_->time() != shown) clock_->setTime(shown);
}

void DateTimePicker::useLocaleClock() { clock_->setDisplayFormat(clockFormat(locale())); }

void DateTimePicker::ShowColumnValue(const DatabaseColumn* value) {
    const QDateTime moment = value ? value->DateTimeValue() : ui::services().now();
    if (moment.isValid()) setSelectedDate(moment);
}

ControlValue DateTimePicker::ReadValue(const std::function<int()>&) const {
    if (DisplayMode() == DateAndTime) return ControlValue::plain(ValueText::sqlDateTime(SelectedDate()));
    return ControlValue::plain(SelectedDate().date().toString(QStringLiteral("yyyy-MM-dd")));
}

}  // namespace FormBind
