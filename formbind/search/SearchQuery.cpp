/*
 * Builds a search as a statement text and a list of bound values in the constructor, and PrepareOn
 * later prepares them on a connection. Text columns get a case-insensitive prefix LIKE. Number
 * columns get either a comparison with =, > or <, or a BETWEEN for a text "a...b". All terms are
 * joined with OR. The values are stored in the order their placeholders were numbered, which
 * PrepareOn relies on.
 */
#include "formbind/search/SearchQuery.h"

#include "platform/db/ColumnTypes.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SelectAll.h"

#include <QStringList>
#include <optional>

namespace FormBind {

namespace {

// A plain finite number, blanks around it allowed.
bool isNumber(const QString& text) {
    bool ok = false;
    // The finiteness check refuses a text that parses to an infinite or NaN value.
    const double number = text.trimmed().toDouble(&ok);
    return ok && qIsFinite(number);
}

// The two numbers of a text in the range form "a...b", or nothing when they are not numbers.
QStringList rangeParts(const QString& searchText) {
    // "1...2...3" splits into three parts and is refused, and so is "1...x".
    const QStringList parts = searchText.split(QStringLiteral("..."));
    if (parts.size() != 2 || !isNumber(parts[0]) || !isNumber(parts[1])) return {};
    return parts;
}

}  // namespace

SearchQuery::SearchQuery(const QString& quotedTable, const QVector<SearchColumn>& columns, const QString& typedText,
                         const SearchDialect& dialect) {
    QString searchText = typedText;
    // "10...50" is a range, but "10..." is not, so number columns compare it with = against its
    // leading number, 10.
    const bool rangeForm = searchText.contains(QLatin1String("...")) && !searchText.endsWith(QLatin1String("..."));
    // A range form whose parts are not two numbers gives an empty list, and the number columns
    // then drop out of the search.
    const QStringList range = rangeForm ? rangeParts(searchText) : QStringList();
    // A leading ">" or "<" is the operator of every number column's comparison, and is
    // then no part of any value.
    std::optional<QString> op;

    struct Term {
        int type;
        bool isRange;
    };
    QVector<Term> terms;
    QStringList clauses;
    int placeholder = 0;
    for (const SearchColumn& column : columns) {
        // A skipped column takes no placeholder, so the numbering has no gaps.
        if (!dialect.bindType(column.type)) continue;
        const QString name = dialect.column(column.name);
        if (ColumnTypes::isText(column.type)) {
            clauses << QStringLiteral("LOWER(%1) LIKE LOWER(%2)%3")
                           .arg(dialect.textOf(name), dialect.placeholder(++placeholder), dialect.likeEscapeClause());
            terms << Term{column.type, false};
        } else if (rangeForm) {
            if (range.isEmpty()) continue;
            // A range term takes two consecutive placeholders, low and then high, matching the two
            // binds added for it below.
            const QString low = dialect.placeholder(++placeholder);
            const QString high = dialect.placeholder(++placeholder);
            clauses << QStringLiteral("%1 BETWEEN %2 AND %3").arg(name, low, high);
            terms << Term{column.type, true};
        } else {
            // The operator is chosen once, at the first number column. Because all values are
            // bound only after this loop, the stripped text also reaches the text columns: with
            // ">5", they match "5%".
            if (!op) {
                op = QStringLiteral("=");
                if (searchText.startsWith(QLatin1Char('>')) || searchText.startsWith(QLatin1Char('<'))) {
                    op = searchText.left(1);
                    searchText.remove(0, 1);
                }
            }
            clauses << QStringLiteral("%1 %2 %3").arg(name, *op, dialect.placeholder(++placeholder));
            terms << Term{column.type, false};
        }
    }
    // Without a single term nothing follows WHERE: such a statement is not to be sent (HasTerms).
    statement_ = EveryRow(quotedTable) + QStringLiteral(" WHERE");
    if (!clauses.isEmpty()) statement_ += QLatin1Char(' ') + clauses.join(QStringLiteral(" OR "));

    for (const Term& term : terms) {
        const int code = *dialect.bindType(term.type);
        if (term.isRange) {
            // For "10...50" this binds "10" and then "50", in placeholder order.
            for (const QString& part : range) binds_ << SearchBind{code, dialect.rangeValue(term.type, part)};
        } else {
            binds_ << SearchBind{code, dialect.value(term.type, searchText)};
        }
    }
}

QString SearchQuery::EveryRow(const QString& quotedTable) { return selectAllFrom(quotedTable); }

std::unique_ptr<PreparedStatement> SearchQuery::PrepareOn(Database& connection) const {
    std::unique_ptr<PreparedStatement> statement = connection.Prepare(statement_);
    // binds_ follows placeholder order, so each entry fills the placeholder at its own position.
    for (int position = 0; position < binds_.size(); ++position) {
        statement->BindType(position, binds_[position].typeCode);
        statement->Bind(position, binds_[position].value);
    }
    // The caller owns the prepared statement.
    return statement;
}

}  // namespace FormBind
