#include "formbind/controls/NumberField.h"

#include <QLocale>

namespace FormBind {

double NumberField::Number() const {
    const QChar decimal = QLocale().decimalPoint().at(0);
    QString kept;
    for (const QChar c : text())
        if (QStringLiteral("-0123456789").contains(c) || c == decimal) kept += c;
    if (kept.isEmpty()) return 0.0;
    kept.replace(decimal, QLatin1Char('.'));
    return kept.toDouble();
}

QString NumberField::TextOfNumber(double number) {
    QString text = QString::number(number, 'f', 10);
    // Trailing zeros of the fraction say nothing; the fixed form avoids exponents.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

}  // namespace FormBind
