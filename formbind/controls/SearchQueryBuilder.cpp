// The search field's query builder: the typed text becomes one parameterised
// SELECT over the searched columns, prepared on the connection with every value
// bound. The typed text reaches the database only as bound values; the table and
// column names are the window's own settings and stand in the statement as given.
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchDialect.h"
#include "formbind/controls/SearchField.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/PreparedStatement.h"
#include "platform/Exceptions.h"

namespace FormBind {

namespace {

// A plain finite number, blanks around it allowed.
bool isNumber(const QString& text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && qIsFinite(number);
}

// The two numbers of a range "a...b", or nothing when the text is not one.
QStringList rangeParts(const QString& searchText) {
    if (!searchText.contains(QLatin1String("...")) || searchText.endsWith(QLatin1String("..."))) return {};
    const QStringList parts = searchText.split(QStringLiteral("..."));
    if (parts.size() != 2 || !isNumber(parts[0]) || !isNumber(parts[1])) return {};
    return parts;
}

}  // namespace

QString SearchField::SQLQuery(const QString& searchText) {
    return WhereClause(QStringLiteral("SELECT * FROM ") + Table, ColumnsToQuery(), searchText);
}

QStringList SearchField::ColumnsToQuery() const {
    QString columns = Columns;
    if (columns.isEmpty()) {
        if (!Connector || !Connector->BoundQueryRowsListBox()) throw NilObjectException();
        columns = Connector->BoundQueryRowsListBox()->Columns;
    }
    columns.remove(QLatin1Char(' '));
    return columns.split(QLatin1Char(','));
}

QString SearchField::WhereClause(const QString& head, const QStringList& columns, QString searchText) {
    if (!Connector || !Connector->Connection) throw NilObjectException();
    const std::optional<SearchDialect> dialect = SearchDialect::of(*Connector->Connection);
    // An unknown kind of database is an error, never the results of an earlier search.
    if (!dialect) throw DatabaseException(0, QStringLiteral("Searching is not supported on this kind of database."));

    const bool rangeForm = searchText.contains(QLatin1String("...")) && !searchText.endsWith(QLatin1String("..."));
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
    for (const QString& column : columns) {
        const int type = Connector->TableColumnType(column);
        if (!dialect->bindType(type)) continue;
        const QString& name = column;
        if (ColumnTypes::isText(type)) {
            clauses << QStringLiteral("LOWER(%1) LIKE LOWER(%2)").arg(name, dialect->placeholder(++placeholder));
            terms << Term{type, false};
        } else if (rangeForm) {
            if (range.isEmpty()) continue;
            const QString low = dialect->placeholder(++placeholder);
            const QString high = dialect->placeholder(++placeholder);
            clauses << QStringLiteral("%1 BETWEEN %2 AND %3").arg(name, low, high);
            terms << Term{type, true};
        } else {
            if (!op) {
                op = QStringLiteral("=");
                if (searchText.startsWith(QLatin1Char('>')) || searchText.startsWith(QLatin1Char('<'))) {
                    op = searchText.left(1);
                    searchText.remove(0, 1);
                }
            }
            clauses << QStringLiteral("%1 %2 %3").arg(name, *op, dialect->placeholder(++placeholder));
            terms << Term{type, false};
        }
    }
    // Without a single term nothing follows WHERE, and the database refuses the statement.
    QString sql = head + QStringLiteral(" WHERE");
    if (!clauses.isEmpty()) sql += QLatin1Char(' ') + clauses.join(QStringLiteral(" OR "));

    ps = Connector->Connection->Prepare(sql);
    int position = 0;
    for (const Term& term : terms) {
        const int code = *dialect->bindType(term.type);
        if (term.isRange) {
            for (const QString& part : range) {
                ps->BindType(position, code);
                ps->Bind(position++, dialect->rangeValue(term.type, part));
            }
        } else {
            ps->BindType(position, code);
            ps->Bind(position++, dialect->value(term.type, searchText));
        }
    }
    return sql;
}

}  // namespace FormBind
