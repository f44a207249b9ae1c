#include "platform/db/ValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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

qsizetype numberText(double number, char (&out)[32]) {
    // 15 significant digits, trailing zeros dropped, exponent form below 1e-4 and from 1e15 on.
    if (number == 0) {  // -0 too
        out[0] = '0';
        return 1;
    }
    // A number whose shortest exact text has at most 15 digits rounds to those digits,
    // 15 digits being coarser than a normal double: that text, laid out, is the answer
    // without rounding. Longer ones, tiny (subnormal) ones, inf and nan are rounded by Qt,
    // which breaks ties away from zero.
    char shortest[32];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, number, std::chars_format::scientific);
    const char* const begin = shortest;
    const char* const end = written.ptr;
    const char* const e = std::find(begin, end, 'e');
    const bool negative = shortest[0] == '-';
    char digits[15];
    int count = 0;
    for (const char* in = begin + (negative ? 1 : 0); in < e; ++in)
        if (*in != '.' && count++ < 15) digits[count - 1] = *in;
    if (written.ec != std::errc() || e == end || count > 15 || !std::isnormal(number)) {
        const QByteArray rounded = QString::number(number, 'g', 15).toLatin1();
        const qsizetype size = std::min<qsizetype>(rounded.size(), sizeof out);
        std::copy_n(rounded.constData(), size, out);
        return size;
    }
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    if (exponent < -4 || exponent >= 15) {
        std::copy(begin, end, out);  // already "d.ddde+XX"
        return end - begin;
    }
    char* o = out;
    if (negative) *o++ = '-';
    if (exponent < 0) {
        *o++ = '0';
        *o++ = '.';
        o = std::fill_n(o, -exponent - 1, '0');
        return std::copy_n(digits, count, o) - out;
    }
    for (int i = 0; i <= exponent; ++i) *o++ = i < count ? digits[i] : '0';
    if (count > exponent + 1) {
        *o++ = '.';
        o = std::copy(digits + exponent + 1, digits + count, o);
    }
    return o - out;
}

qint64 toInteger(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0;
    if (value.typeId() == QMetaType::Double) return static_cast<qint64>(std::trunc(value.toDouble()));
    bool ok = false;
    const qint64 whole = value.toLongLong(&ok);
    if (ok) return whole;
    // Text such as "12.75" reads as its whole part, as a number column would.
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok ? static_cast<qint64>(std::trunc(number)) : 0;
}

double toDouble(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0.0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : value.toString().trimmed().toDouble();
}

QDateTime toDateTime(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    const QString text = toText(value).trimmed();
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime parsed = QDateTime::fromString(text, QLatin1String(format));
        if (parsed.isValid()) return parsed;
    }
    return QDateTime::fromString(text, Qt::ISODate);
}

QString plainNumber(double number) {
    if (number == 0) return QStringLiteral("0");  // also -0
    char digits[400];  // the longest fixed text of a double is some 330 characters
    const auto end = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed);
    return QString::fromLatin1(digits, end.ptr - digits);
}

QString sqlDateTime(const QDateTime& moment) { return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

}  // namespace ValueText
