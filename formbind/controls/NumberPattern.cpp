/*
 * Splits a display pattern into sections at unescaped semicolons and lays a plain number's integer
 * and fraction digits into the digit places of one section; FormatNumber chooses the section by
 * the number's sign and hands it to layOut. Characters before the first digit place and after the
 * last are copied as they are. Characters between them that are neither a place nor a separator
 * are not shown.
 */
#include "formbind/controls/NumberPattern.h"

#include <QList>
#include <algorithm>

namespace FormBind {

namespace {

// An escaped character is literal: it is never a digit place, a decimal separator or a grouping
// separator, so "\0" shows a zero and "\;" does not start a new section.
struct Token {
    QChar c;
    bool literal;
};
using Section = QList<Token>;

// A backslash that ends the pattern is dropped. A pattern without ";" gives one section, and an
// empty pattern gives one empty section, which layOut refuses.
QList<Section> sectionsOf(const QString& pattern) {
    QList<Section> sections(1);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\\')) {
            if (i + 1 < pattern.size()) sections.last() << Token{pattern[++i], true};
        } else if (c == QLatin1Char(';')) {
            sections << Section();
        } else {
            sections.last() << Token{c, false};
        }
    }
    return sections;
}

bool isPlace(const Token& token) {
    return !token.literal && (token.c == QLatin1Char('#') || token.c == QLatin1Char('0'));
}

QChar firstOf(const QString& text) { return text.isEmpty() ? QChar() : text.at(0); }

// The digits laid out by one section; none when it has no digit place.
std::optional<QString> layOut(const Section& section, QString integer, QString fraction, const QLocale& locale) {
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (!isPlace(section[i])) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (first < 0) return std::nullopt;

    // Only the first character of each locale separator is matched and shown, so a separator of
    // several characters appears as its first one.
    const QChar decimal = firstOf(locale.decimalPoint());
    const QChar grouping = firstOf(locale.groupSeparator());
    QString prefix;
    QString suffix;
    int minInteger = 0;
    int minFraction = 0;
    // Counts the places between the last grouping separator and the decimal separator, which
    // becomes the group size. For "#,##0.00" it ends at 3, with minInteger 1 and minFraction 2.
    int placesSinceGroup = 0;
    bool grouped = false;
    bool inFraction = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const Token& token = section[i];
        if (i < first) {
            prefix += token.c;
        } else if (i > last) {
            suffix += token.c;
        } else if (isPlace(token)) {
            const bool always = token.c == QLatin1Char('0');
            if (inFraction) {
                minFraction += always;
            } else {
                minInteger += always;
                ++placesSinceGroup;
            }
        } else if (!token.literal && !inFraction && token.c == decimal) {
            inFraction = true;
        } else if (!token.literal && !inFraction && token.c == grouping) {
            grouped = true;
            placesSinceGroup = 0;
        }
    }

    while (integer.startsWith(QLatin1Char('0'))) integer.remove(0, 1);
    while (integer.size() < minInteger) integer.prepend(QLatin1Char('0'));
    // The zeros that end the fraction stay: they are digits typed, which a decimal keeps.
    while (fraction.size() < minFraction) fraction.append(QLatin1Char('0'));
    // Reached when there are no digits, or only zeros with no "0" place ("000" against "#"): the
    // number still shows as "0".
    if (integer.isEmpty() && fraction.isEmpty()) integer = QStringLiteral("0");
    // Inserts from the right, one group at a time. With a group size of 3, "1234567" gets
    // separators at 4 and then at 1, giving "1,234,567".
    if (grouped && placesSinceGroup > 0)
        for (qsizetype at = integer.size() - placesSinceGroup; at > 0; at -= placesSinceGroup) integer.insert(at, grouping);

    return prefix + integer + (fraction.isEmpty() ? QString() : decimal + fraction) + suffix;
}

}  // namespace

std::optional<QString> FormatNumber(const QString& pattern, const QString& number, const QLocale& locale) {
    QString digits = number;
    const bool minus = digits.startsWith(QLatin1Char('-'));
    if (minus) digits.remove(0, 1);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    // A minus zero is zero.
    const QString all = integer + fraction;
    // "-0.00" has no nonzero digit, so it is laid out unsigned.
    const bool negative = minus && std::any_of(all.begin(), all.end(), [](QChar c) { return c != QLatin1Char('0'); });

    const QList<Section> sections = sectionsOf(pattern);
    // A negative section shows its own sign as a literal (";\-0" turns "-5" into "-5"), so nothing
    // is prepended to it. A second section without a digit place falls back to the first section
    // with a minus prepended.
    if (negative && sections.size() > 1)
        if (auto shown = layOut(sections[1], integer, fraction, locale)) return shown;
    auto shown = layOut(sections[0], integer, fraction, locale);
    if (shown && negative) shown->prepend(QLatin1Char('-'));
    return shown;
}

}  // namespace FormBind
