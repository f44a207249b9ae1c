#include "formbind/controls/NumberField.h"
#include "platform/db/DatabaseColumn.h"

#include "formbind/ErrorRule.h"
#include "platform/ui/HandlerBoundary.h"
#include "formbind/FormBind.h"
#include "formbind/controls/NumberPattern.h"
#include "platform/db/ValueText.h"
#include "platform/ShownNumber.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QScopedValueRollback>
#include <cmath>

namespace FormBind {

namespace {

const QChar kBackspace(8);
const QChar kTab(9);
const QChar kReturn(13);
const QChar kEscape(27);
const QChar kLeft(28);
const QChar kRight(29);
const QChar kUp(30);
const QChar kDown(31);
const QChar kDelete(127);

// The key as the filter sees it: the named keys by their character codes, a
// typed character as itself; keys that type nothing (Home, End, modifiers,
// shortcuts) give an empty text and are no input to filter.
QString keyText(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Backspace:
        return kBackspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kReturn;
    case Qt::Key_Escape:
        return kEscape;
    case Qt::Key_Left:
        return kLeft;
    case Qt::Key_Right:
        return kRight;
    case Qt::Key_Up:
        return kUp;
    case Qt::Key_Down:
        return kDown;
    case Qt::Key_Delete:
        return kDelete;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty() || !text.at(0).isPrint()) return {};
    return text;
}

bool isDigits(const QString& key) {
    if (key.isEmpty()) return false;
    for (const QChar c : key)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

// --- Value -------------------------------------------------------------------------

QString NumberField::NumberCharacters() const {
    const QString decimal = QLocale().decimalPoint();
    QString kept;
    for (const QChar c : text())
        if (QStringLiteral("-0123456789").contains(c) || decimal.contains(c)) kept += c;
    return kept;
}

QString NumberField::PlainNumber() const {
    const QString kept = NumberCharacters();
    // What is read is the number the kept text begins with: a sign, digits, one separator, digits.
    QString plain;
    bool digits = false;
    bool fraction = false;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QChar c = kept[i];
        if (c == QLatin1Char('-') && i == 0) {
            plain += c;
        } else if (c.isDigit()) {
            plain += c;
            digits = true;
        } else if (c != QLatin1Char('-') && !fraction) {
            plain += QLatin1Char('.');
            fraction = true;
        } else {
            break;
        }
    }
    return digits ? plain : QString();
}

bool NumberField::IsLaidOutByFormat(QChar c) const {
    const QLocale locale;
    if (c.isSpace() || c == QLatin1Char('%') || locale.groupSeparator().contains(c) ||
        locale.currencySymbol().contains(c))
        return true;
    // What a pattern shows besides its digit places ("0.0 kg"); its symbols are no such characters.
    return !QStringLiteral("#0;\\").contains(c) && Format.contains(c);
}

QString NumberField::UnstorableValueMessage() const {
    // An empty text is the mandatory check's to refuse; a stored value left as shown stays as stored.
    if (text().isEmpty() || HoldsStoredValueAsShown()) return {};
    const QString notANumber =
        LocalizedMessage(QStringLiteral("The value of <$1> is not a number."), {DisplayNameValue()});
    // Number drops what the field's own layout adds ("$1,234.50"); any other character was pasted,
    // and dropping it would store a number nobody typed ("1e5" as 15).
    const QString decimal = QLocale().decimalPoint();
    for (const QChar c : text())
        if (!QStringLiteral("-0123456789").contains(c) && !decimal.contains(c) && !IsLaidOutByFormat(c))
            return notANumber;
    const QString plain = PlainNumber();
    QString plainLocal = plain;
    plainLocal.replace(QLatin1Char('.'), decimal);
    // Number reads the number the text begins with; a save takes it only when that is all the text holds.
    if (plain.isEmpty() || plainLocal != NumberCharacters()) return notANumber;
    // Typed without an exponent, a number beyond a double's range has some 300 digits or more.
    bool inRange = false;
    const double number = plain.toDouble(&inRange);
    if (!inRange || !std::isfinite(number))
        return LocalizedMessage(QStringLiteral("The value of <$1> has too many digits to be stored as a number."),
                                {DisplayNameValue()});
    return {};
}

double NumberField::Number() const {
    const QString plain = PlainNumber();
    return plain.isEmpty() ? 0.0 : plain.toDouble();
}

QString NumberField::TextOfNumber(double number) {
    return ValueText::plainNumber(number).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// --- Display pattern -------------------------------------------------------------------

QString NumberField::NumericTypeFormat() const {
    const QLocale locale;
    QString pattern = QStringLiteral("##############0");
    if (ThousandsSeparator) {
        pattern.clear();
        for (int place = 0; place < 4; ++place) pattern += QStringLiteral("###") + locale.groupSeparator();
        pattern += QStringLiteral("##0");
    }
    if (DecimalPlaces >= 1) pattern += locale.decimalPoint() + QString(DecimalPlaces, QLatin1Char('0'));
    switch (Type) {
    case Currency:
        pattern.prepend(QLatin1Char('\\') + locale.currencySymbol());
        break;
    case Percent:
        // Escaped, so that the pattern shows the sign without scaling the number.
        pattern += QStringLiteral("\\%");
        break;
    case Custom:
        pattern = Format;
        break;
    case Standard:
        break;
    }
    return pattern + QStringLiteral(";\\-") + pattern;
}

void NumberField::ApplyFormat() {
    // A stored value shown as stored stays as it is, so that a save still knows it untouched.
    if (HoldsStoredValueAsShown()) return;
    // A text that is no number stays as typed, for Done to refuse: laid out, "1e5" would read 15.
    if (!UnstorableValueMessage().isEmpty()) return;
    const QString plain = PlainNumber();
    if (plain.isEmpty()) return;
    // The pattern only lays the digits out; the number shown stays the number held.
    const std::optional<QString> shown = FormatNumber(Format, plain, QLocale());
    if (shown && *shown != text()) setText(*shown);
}

// --- Events ----------------------------------------------------------------------------

void NumberField::Event_Opening() {
    Format = NumericTypeFormat();
    emit Opening();
}

bool NumberField::FilterRefuses(const QString& key) const {
    const QChar code = key.isEmpty() ? QChar() : key.at(0);
    if (code == kBackspace || code == kTab || (code >= kLeft && code <= kDown)) return false;
    const int caret = selectionStart() >= 0 ? selectionStart() : cursorPosition();
    if (key == QLatin1String("-") && caret == 0) return false;
    const QString separator = QLocale().decimalPoint();
    if (key == separator) return DecimalPlaces == 0 || text().contains(separator);
    if (DecimalPlaces == 0) return !isDigits(key);
    // Only the caret counts: typing between decimals already there is never refused.
    const qsizetype at = text().indexOf(separator);
    return at >= 0 && caret > at + DecimalPlaces;
}

bool NumberField::Event_KeyDown(const QString& key) {
    if (FilterRefuses(key)) return true;
    return KeyDown ? KeyDown(key) : false;
}

void NumberField::keyPressEvent(QKeyEvent* event) {
    const QString key = keyText(*event);
    // A key whose handling fails is kept out of the text, like a refused one.
    bool keptOut = true;
    ui::atHandlerBoundary([&] { keptOut = !key.isEmpty() && Event_KeyDown(key); });
    if (keptOut) {
        event->accept();
        return;
    }
    TextField::keyPressEvent(event);
}

void NumberField::focusOutEvent(QFocusEvent* event) {
    TextField::focusOutEvent(event);
    // A context menu keeps the field, and so does the focus that a range message takes.
    if (event->reason() == Qt::PopupFocusReason || reportingRange_) return;
    ui::atHandlerBoundary([this] {
        ApplyFormat();
        Event_FocusLost();
    });
}

void NumberField::Event_FocusLost() {
    CheckRange();
    emit FocusLost();
}

void NumberField::CheckRange() {
    if (std::isnan(MinimumValue) || std::isnan(MaximumValue) || MinimumValue == MaximumValue) return;
    int code = 0;
    QString message;
    if (Number() < MinimumValue) {
        code = 2;
        message = LocalizedMessage(QStringLiteral("The value of <$1> cannot be less than <$2>."),
                                   {DisplayNameValue(), ValueText::plainNumber(MinimumValue)});
    } else if (Number() > MaximumValue) {
        code = 1;
        message = LocalizedMessage(QStringLiteral("The value of <$1> cannot be greater than <$2>."),
                                   {DisplayNameValue(), ValueText::plainNumber(MaximumValue)});
    } else {
        return;
    }
    const QScopedValueRollback<bool> reporting(reportingRange_, true);
    ReportError(Error, code, message);
    // The value stays as typed, and the user is taken back to it.
    setFocus();
}

void NumberField::ShowColumnValue(const DatabaseColumn* value) {
    storedAsShown_.reset();
    if (!value) {
        setText(QStringLiteral("0"));
        return;
    }
    const QString stored = ShownText(value);
    // A number as the list reads one, too: what the list sorts as a word is shown as stored.
    const std::optional<double> shownNumber = ShownNumber::valueOf(stored);
    const bool numeric = shownNumber && std::isfinite(*shownNumber);
    const double number = Type == Percent ? value->DoubleValue() * 100 : value->DoubleValue();
    if ((numeric || Type == Percent) && std::isfinite(number)) {
        // Shown with the locale's decimal separator, so that it reads back as the same number.
        setText(TextOfNumber(number));
        return;
    }
    // No number the field could give back: the value is shown as stored (an infinity as its
    // word), and a save leaves the column as it is until the user types another value.
    setText(numeric ? TextOfNumber(number) : stored);
    storedAsShown_ = text();
}

ControlValue NumberField::ReadValue(const std::function<int()>&) const {
    if (HoldsStoredValueAsShown()) return {};
    return ControlValue::plain(Type == Percent ? Number() / 100 : Number());
}

}  // namespace FormBind
