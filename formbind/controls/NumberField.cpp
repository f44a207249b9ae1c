#include "formbind/controls/NumberField.h"
#include "platform/db/DatabaseColumn.h"

#include "formbind/ErrorRule.h"
#include "platform/ui/HandlerBoundary.h"
#include "formbind/FormBind.h"
#include "formbind/controls/NumberPattern.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/ValueText.h"
#include "platform/ShownNumber.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QScopedValueRollback>
#include <algorithm>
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

// A plain number ("-12.5", "0045", ".5", "12.") with its point moved `places` to the right, in its
// shortest spelling: no zeros before the first digit of the whole part nor, unless `fractionZeros`
// keeps them, after the last of the fraction, no point without a fraction, no sign on zero
// ("-1250", "0.125", "0"). Exact: no digit is rounded, however many there are.
QString movedPoint(const QString& plain, int places, bool fractionZeros = false) {
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString body = negative ? plain.mid(1) : plain;
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    QString digits = dot < 0 ? body : body.left(dot) + body.mid(dot + 1);
    qsizetype point = (dot < 0 ? body.size() : dot) + places;
    if (point < 0) {
        digits.prepend(QString(-point, QLatin1Char('0')));
        point = 0;
    }
    if (point > digits.size()) digits.append(QString(point - digits.size(), QLatin1Char('0')));
    qsizetype first = 0;
    while (first < point - 1 && digits[first] == QLatin1Char('0')) ++first;
    qsizetype last = digits.size();
    while (!fractionZeros && last > point && digits[last - 1] == QLatin1Char('0')) --last;
    QString number = point == 0 ? QStringLiteral("0") : digits.mid(first, point - first);
    if (last > point) number += QLatin1Char('.') + digits.mid(point, last - point);
    const bool zero = std::none_of(number.cbegin(), number.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    return negative && !zero ? QLatin1Char('-') + number : number;
}

// A plain number as the field shows it, with the locale's decimal separator, so that it reads back the same.
QString localized(QString plain) { return plain.replace(QLatin1Char('.'), QLocale().decimalPoint()); }

// A stored number in plain digits, every one of them: a real number's shortest that reads back as
// it, a whole number's or a decimal's as stored. Nothing for a value that is no finite number as
// the list reads one (NULL, a word, an infinity).
std::optional<QString> storedNumber(const DatabaseColumn& column, const QString& shown) {
    const QVariant stored = column.Value();
    if (stored.typeId() == QMetaType::Double) {
        const double real = stored.toDouble();
        return std::isfinite(real) ? std::optional(ValueText::plainNumber(real)) : std::nullopt;
    }
    const QByteArray text = shown.toUtf8();
    const std::optional<ShownNumber> number = ShownNumber::read(text);
    if (!number || number->isNaN() || !std::isfinite(number->value())) return std::nullopt;
    // Written without an exponent, the text is the number's plain digits; with one, it names a double.
    return text.contains('e') ? ValueText::plainNumber(number->value()) : shown;
}

// A plain number as a value that holds every digit of it: a whole number as a 64-bit integer (an
// unsigned one beyond a signed one's range), any other as a double when the double holds them all.
std::optional<QVariant> exactValue(const QString& number) {
    bool whole = false;
    if (const qint64 integer = number.toLongLong(&whole); whole) return integer;
    if (const quint64 large = number.toULongLong(&whole); whole) return large;
    const double real = number.toDouble();
    if (ValueText::plainNumber(real) == number) return real;
    return std::nullopt;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isDigits(QStringView key) { return std::all_of(key.begin(), key.end(), isDigit); }

// Whether the number in `text`, from its first digit to its last, is digits and at most one decimal
// separator, with grouping separators or blanks only between groups of three digits of its whole
// part ("1,234,567.5", "12 345"). Before the first digit and after the last stands the layout ("$", " kg").
bool isGroupedByThrees(const QString& text, const QString& decimal, const QString& grouping) {
    qsizetype first = 0, last = text.size();
    while (first < last && !isDigit(text[first])) ++first;
    while (last > first && !isDigit(text[last - 1])) --last;
    const QStringView number = QStringView(text).sliced(first, last - first);
    const qsizetype point = number.indexOf(decimal);
    if (point >= 0 && !isDigits(number.sliced(point + decimal.size()))) return false;
    // The digits of each group of the whole part, from the first group on.
    QList<qsizetype> groups{0};
    for (const QChar c : point < 0 ? number : number.first(point)) {
        if (isDigit(c))
            ++groups.back();
        else if (c.isSpace() || grouping.contains(c))
            groups << 0;
        else
            return false;
    }
    if (groups.size() == 1) return true;
    return groups.front() >= 1 && groups.front() <= 3 &&
           std::all_of(groups.begin() + 1, groups.end(), [](qsizetype digits) { return digits == 3; });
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
    // Number drops every grouping separator and blank: one that groups no digits by three was
    // pasted with a number of another spelling ("2,5"), which dropping it would turn into 25.
    if (!isGroupedByThrees(text(), decimal, QLocale().groupSeparator())) return notANumber;
    // Typed without an exponent, a number beyond a double's range has some 300 digits or more.
    bool inRange = false;
    const double number = TypedNumber().toDouble(&inRange);
    if (!inRange || !std::isfinite(number))
        return LocalizedMessage(QStringLiteral("The value of <$1> has too many digits to be stored as a number."),
                                {DisplayNameValue()});
    return {};
}

QString NumberField::TypedNumber() const {
    // The zeros that end a typed fraction are digits typed too, which a decimal without a scale keeps.
    return Type == Percent ? movedPoint(PlainNumber(), -2) : movedPoint(PlainNumber(), 0, /*fractionZeros=*/true);
}

double NumberField::Number() const {
    const QString plain = PlainNumber();
    return plain.isEmpty() ? 0.0 : plain.toDouble();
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
    if (DecimalPlaces == 0) return key.isEmpty() || !isDigits(key);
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
    std::optional<QString> number = storedNumber(*value, stored);
    // A percentage shows a number for any stored value, as a double reads it (NULL and a word as 0).
    if (!number && Type == Percent && std::isfinite(value->DoubleValue()))
        number = ValueText::plainNumber(value->DoubleValue());
    if (number) {
        setText(localized(Type == Percent ? movedPoint(*number, 2) : *number));
        return;
    }
    // No number the field could give back: the value is shown as stored (an infinity as its
    // word), and a save leaves the column as it is until the user types another value.
    setText(stored);
    storedAsShown_ = text();
}

ControlValue NumberField::ReadValue(const std::function<int()>& columnType) const {
    if (HoldsStoredValueAsShown()) return {};
    const QString typed = TypedNumber();
    // The number decides the kind, whatever zeros end its fraction: "5.00" reads as 5, as "5" does,
    // so that laying a number out is no change.
    const QString number = movedPoint(typed, 0);
    const std::optional<QVariant> exact = exactValue(number);
    if (exact && number == typed) return ControlValue::plain(*exact);
    // More digits than a double holds, and the zeros that end a fraction, only a decimal column
    // keeps: it is sent the text typed. A column of whole numbers is sent the digits typed too, so
    // that one beyond 64 bits is stored or refused as typed, never as a double's nearest.
    const int type = columnType();
    const bool decimal = type == ColumnTypes::Decimal || type == ColumnTypes::Currency;
    const QVariant value = exact ? *exact : decimal ? QVariant(number) : QVariant(number.toDouble());
    if (!exact && ColumnTypes::isInteger(type)) return ControlValue::plain(value, number);
    return ControlValue::plain(value, decimal ? QVariant(typed) : QVariant());
}

}  // namespace FormBind
