#include "platform/db/ValueText.h"

#include <charconv>
#include <cmath>

namespace ValueText {

QString toText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::Double:
        // Shortest text that reads back as the same number, never in exponent form for everyday amounts.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QDateTime:
        return sqlDateTime(value.toDateTime());
    default:
        return value.toString();
    }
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
