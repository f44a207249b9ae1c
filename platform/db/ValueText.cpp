#include "platform/db/ValueText.h"

#include "platform/ShownNumber.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace ValueText {

QString toText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::Double: {
        char text[32];
        return QString::fromLatin1(text, numberText(value.toDouble(), text));
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QDateTime:
        return sqlDateTime(value.toDateTime());
    default:
        return value.toString();
    }
}

namespace {

// The word of a number that is not finite, with its length.
std::string_view nonFiniteWord(double number) {
    if (std::isnan(number)) return "NaN";
    return number > 0 ? std::string_view("Infinity") : std::string_view("-Infinity");
}

// A number in scientific form: its significant digits, without trailing zeros, and its exponent.
struct Digits {
    bool negative = false;
    char digits[17];
    int count = 0;
    int exponent = 0;
};

// Reads std::to_chars' scientific text ("-d.ddde+XX").
Digits digitsOf(const char* begin, const char* end) {
    Digits d;
    const char* const e = std::find(begin, end, 'e');
    d.negative = *begin == '-';
    for (const char* in = begin + (d.negative ? 1 : 0); in < e && d.count < 17; ++in)
        if (*in != '.') d.digits[d.count++] = *in;
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, d.exponent);
    return d;
}

// The number of `d` in plain digits at `out`, with "." before its fraction and no exponent
// ("0.00125", "-1250", "100000000000000000000000"); where the text ends.
char* writePlain(const Digits& d, char* out) {
    char* o = out;
    if (d.negative) *o++ = '-';
    if (d.exponent < 0) {
        *o++ = '0';
        *o++ = '.';
        o = std::fill_n(o, -d.exponent - 1, '0');
        return std::copy_n(d.digits, d.count, o);
    }
    for (int i = 0; i <= d.exponent; ++i) *o++ = i < d.count ? d.digits[i] : '0';
    if (d.count > d.exponent + 1) {
        *o++ = '.';
        o = std::copy(d.digits + d.exponent + 1, d.digits + d.count, o);
    }
    return o;
}

// The digits of a fixed text that carry its value: all but the sign, the point and the zeros before the first other digit.
int significantDigits(const char* begin, const char* end) {
    int count = 0;
    for (const char* in = begin; in < end; ++in)
        if ((*in >= '1' && *in <= '9') || (*in == '0' && count > 0)) ++count;
    return count;
}

qsizetype qtNumberText(double number, char (&out)[32]) {
    const QByteArray text = QString::number(number, 'g', 15).toLatin1();
    const qsizetype size = std::min<qsizetype>(text.size(), sizeof out);
    std::copy_n(text.constData(), size, out);
    return size;
}

}  // namespace

qsizetype numberText(double number, char (&out)[32]) {
    // 15 significant digits, trailing zeros dropped, exponent form below 1e-4 and from 1e15 on.
    if (number == 0) {  // -0 too
        out[0] = '0';
        return 1;
    }
    if (!std::isfinite(number)) {
        const std::string_view word = nonFiniteWord(number);
        return std::copy(word.begin(), word.end(), out) - out;
    }
    // Subnormal numbers hold fewer digits than 15 (the shortcut below needs more).
    if (!std::isnormal(number)) return qtNumberText(number, out);
    // Most numbers are written with few digits and no exponent (30.9, 1250): the shortest exact
    // fixed text is the answer when it holds at most 15 significant digits.
    const double magnitude = std::fabs(number);
    if (magnitude >= 1e-4 && magnitude < 1e15) {
        const auto fixed = std::to_chars(out, out + sizeof out, number, std::chars_format::fixed);
        // A text of at most 15 characters has no more digits; only a longer one needs them counted.
        if (fixed.ec == std::errc() && (fixed.ptr - out <= 15 || significantDigits(out, fixed.ptr) <= 15))
            return fixed.ptr - out;
    }
    char text[32];
    // A number whose shortest exact text has at most 15 digits rounds to those digits,
    // 15 digits being coarser than a double: that text is the answer without rounding.
    Digits d = digitsOf(text, std::to_chars(text, text + sizeof text, number, std::chars_format::scientific).ptr);
    if (d.count > 15) {
        // Only a number of exactly 16 digits ending in 5 can lie halfway: Qt breaks such a tie
        // away from zero, std::to_chars to even.
        if (d.count == 16 && d.digits[15] == '5') return qtNumberText(number, out);
        d = digitsOf(text, std::to_chars(text, text + sizeof text, number, std::chars_format::scientific, 14).ptr);
    }
    if (d.exponent >= -4 && d.exponent < 15) return writePlain(d, out) - out;
    char* o = out;
    if (d.negative) *o++ = '-';
    *o++ = d.digits[0];
    if (d.count > 1) {
        *o++ = '.';
        o = std::copy(d.digits + 1, d.digits + d.count, o);
    }
    *o++ = 'e';
    *o++ = d.exponent < 0 ? '-' : '+';
    const int exponent = std::abs(d.exponent);
    if (exponent < 10) *o++ = '0';
    return std::to_chars(o, out + sizeof out, exponent).ptr - out;
}

namespace {

// The whole part of a number, held to the range of a 64-bit integer as SQLite holds it; NaN is 0.
qint64 wholePart(double number) {
    if (std::isnan(number)) return 0;
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (number >= limit) return std::numeric_limits<qint64>::max();
    if (number < -limit) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(number));
}

}  // namespace

qint64 toInteger(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0;
    if (value.typeId() == QMetaType::Double) return wholePart(value.toDouble());
    // An unsigned number beyond the range is held to it, as a double is.
    if (value.typeId() == QMetaType::ULongLong)
        return qint64(std::min<quint64>(value.toULongLong(), std::numeric_limits<qint64>::max()));
    bool ok = false;
    const qint64 whole = value.toLongLong(&ok);
    if (ok) return whole;
    // Text such as "12.75" reads as its whole part, as a number column would.
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok ? wholePart(number) : 0;
}

double toDouble(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0.0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : value.toString().trimmed().toDouble();
}

namespace {
// The digits of the fraction after a time's seconds.
const QRegularExpression& fractionOfSecond() {
    static const QRegularExpression fraction(QStringLiteral("(?<=:\\d\\d[.,])\\d+"));
    return fraction;
}
}  // namespace

QString secondFraction(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime) {
        const int milliseconds = value.toDateTime().time().msec();
        return milliseconds ? QStringLiteral("%1").arg(milliseconds, 3, 10, QLatin1Char('0')) : QString();
    }
    return fractionOfSecond().match(toText(value)).captured();
}

QDateTime toDateTime(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    QString text = toText(value).trimmed();
    // Qt rounds a longer fraction, 59.9996 seconds up into the next minute.
    const QRegularExpressionMatch fraction = fractionOfSecond().match(text);
    if (fraction.capturedLength() > 3) text.remove(fraction.capturedStart() + 3, fraction.capturedLength() - 3);
    // Text that names no time zone is wall-clock time, read into UTC, which has no clock changes:
    // every time of every day exists, the hour a local clock skips in spring too.
    qsizetype split = text.indexOf(QLatin1Char(' '));
    if (split < 0) split = text.indexOf(QLatin1Char('T'));
    const QDate day = QDate::fromString(split < 0 ? text : text.left(split), Qt::ISODate);
    const QTime time = split < 0 ? QTime(0, 0) : QTime::fromString(text.mid(split + 1), Qt::ISODate);
    if (day.isValid() && time.isValid()) return QDateTime(day, time, Qt::UTC);
    // Text with a zone or an offset keeps it.
    return QDateTime::fromString(text, Qt::ISODate);
}

QString plainNumber(double number) {
    if (number == 0) return QStringLiteral("0");  // also -0
    if (!std::isfinite(number)) {
        const std::string_view word = nonFiniteWord(number);
        return QString::fromLatin1(word.data(), qsizetype(word.size()));
    }
    // The shortest digits that read back as the number, placed by its exponent: a large number is
    // not written with the digits of its binary value that nobody typed (1e23 as 99999999999999991611392).
    char scientific[32];
    const Digits d =
        digitsOf(scientific, std::to_chars(scientific, scientific + sizeof scientific, number, std::chars_format::scientific).ptr);
    char plain[400];  // the longest plain text of a double is some 330 characters
    return QString::fromLatin1(plain, writePlain(d, plain) - plain);
}

double singlePrecisionValue(float number) {
    if (!std::isfinite(number)) return number;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, number);
    double value = number;
    std::from_chars(text, written.ptr, value);
    return value;
}

QVariant decimalValue(QByteArrayView text) {
    const std::optional<ShownNumber> number = ShownNumber::read(text);
    if (number && !number->isNaN() && std::isfinite(number->value())) {
        if (number->ownsItsValue()) return number->value();
        // Sixteen or seventeen digits may still be a double's own: its shortest text.
        char shortest[32];
        const auto written = std::to_chars(shortest, shortest + sizeof shortest, number->value());
        const std::optional<ShownNumber> held = ShownNumber::read(QByteArrayView(shortest, written.ptr - shortest));
        if (held && ShownNumber::same(*held, *number)) return number->value();
    }
    return QString::fromLatin1(text);
}

QString sqlDateTime(const QDateTime& moment) { return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

}  // namespace ValueText
