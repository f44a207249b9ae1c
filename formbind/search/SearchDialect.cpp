#include "formbind/search/SearchDialect.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/Database.h"
#include "platform/db/ValueText.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace FormBind {

namespace {

// The number a text begins with: "12.5" is 12.5, "10..." is 10, "2026-01" is 2026, and a
// text that begins with no number is 0. The search converts whatever was typed, never failing.
double leadingNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
}

qint64 leadingInteger(const QString& text) {
    bool whole = false;
    const qint64 exact = text.trimmed().toLongLong(&whole);
    if (whole) return exact;
    const double number = std::trunc(leadingNumber(text));
    constexpr double limit = 9.2e18;  // inside the range of a 64-bit integer
    if (number >= limit) return std::numeric_limits<qint64>::max();
    if (number <= -limit) return std::numeric_limits<qint64>::min();
    return qint64(number);
}

QVariant numberOf(int columnType, const QString& text) {
    if (ColumnTypes::isInteger(columnType)) return leadingInteger(text);
    return leadingNumber(text);
}

}  // namespace

QString SearchDialect::placeholder(int n) const { return database->Placeholder(n); }

QString SearchDialect::column(const QString& name) const { return database->QuoteColumn(name); }

QString SearchDialect::textOf(const QString& quotedColumn) const { return database->TextOfColumn(quotedColumn); }

std::optional<int> SearchDialect::bindType(int columnType) const { return database->BindTypeCode(columnType); }

namespace {
// The search's own escape character: no engine's string literal treats it specially, whatever its settings.
constexpr QChar likeEscape = u'!';
}  // namespace

QString SearchDialect::likeEscapeClause() const {
    return database->LikeEscapesByDefault() ? QStringLiteral(" ESCAPE '%1'").arg(likeEscape) : QString();
}

QVariant SearchDialect::value(int columnType, const QString& searchText) const {
    if (ColumnTypes::isText(columnType)) {
        QString pattern = searchText;
        // Doubled, the escape character stands for itself.
        if (database->LikeEscapesByDefault()) pattern.replace(likeEscape, QString(2, likeEscape));
        return pattern + QLatin1Char('%');
    }
    const QVariant number = numberOf(columnType, searchText);
    // A server that reads every value's text as the column's type gets the number's text,
    // since the typed text itself ("2026-01" over a number column) would make it refuse
    // the whole search.
    return database->BindsNumbersAsText() ? QVariant(ValueText::toText(number)) : number;
}

QVariant SearchDialect::rangeValue(int columnType, const QString& part) const {
    // The statement classes convert the text by the column's bind type; a server that reads
    // it by the column's type gets the number's text, since a fraction is no integer there.
    return database->BindsNumbersAsText() ? QVariant(ValueText::toText(numberOf(columnType, part))) : QVariant(part);
}

std::optional<SearchDialect> SearchDialect::of(const Database& connection) {
    if (!connection.BindTypeCode(ColumnTypes::Text)) return std::nullopt;
    return SearchDialect{&connection};
}

}  // namespace FormBind
