#include "formbind/connection/ListSearch.h"

#include "formbind/connection/ListRowPacker.h"
#include "formbind/search/SearchDialect.h"
#include "formbind/search/SearchQuery.h"
#include "platform/db/MemoryRowSet.h"
#include "platform/db/ReadAgain.h"
#include "platform/db/RowRead.h"
#include "platform/db/SteppedRowRead.h"
#include "platform/Exceptions.h"

namespace FormBind {

ListSearch::ListSearch(const std::shared_ptr<Database>& connection, TableSchema& schema,
                       const GuardedRef<ResultsList>& list, ListRowFeed& feed)
    : connection_(connection), schema_(schema), list_(list), feed_(feed) {}

void ListSearch::start(const QStringList& columns, const QString& text, ListRowFeed::Failed failed) {
    if (!list_) throw NilObjectException(QStringLiteral("The search has no results list to fill."));
    // The read under way goes first, then its rows: a search whose query fails leaves the list empty.
    feed_.stop();
    list_->RemoveAllRows();
    if (!connection_) throw NilObjectException();
    std::unique_ptr<RowRead> read = readAgainAfterLoss(*connection_, [&]() -> std::unique_ptr<RowRead> {
        if (text.isEmpty())
            return connection_->readRows(SearchQuery::EveryRow(schema_.quotedTable()), {}, makePacker());
        if (prepare(columns, text))
            return connection_->readRows(statement_->SQL(), statement_->boundValues(), makePacker());
        // No searched column can be compared with the text: nothing is sent, and the list is filled
        // as by a search that finds nothing.
        return std::make_unique<SteppedRowRead>(
            std::make_unique<MemoryRowSet>(QStringList(), QVector<int>(), QVector<QVariantList>()), makePacker());
    });
    // The list may have gone while the read took its first rows.
    if (!list_) throw NilObjectException(QStringLiteral("The search has no results list to fill."));
    feed_.start(std::move(read), *list_.get(), std::move(failed));
}

bool ListSearch::prepare(const QStringList& columns, const QString& text) {
    const std::optional<SearchDialect> dialect = SearchDialect::of(*connection_);
    // An unknown kind of database is an error, never the results of an earlier search.
    if (!dialect) throw DatabaseException(0, QStringLiteral("Searching is not supported on this kind of database."));
    QVector<SearchColumn> searched;
    QStringList named, lacking;
    for (const QString& name : columns) {
        searched << SearchColumn{schema_.spelledColumn(name), schema_.TableColumnType(name)};
        if (name.isEmpty()) continue;  // a stray comma names no column
        named << name;
        if (schema_.lacksColumn(name)) lacking << QLatin1Char('"') + name + QLatin1Char('"');
    }
    // A name the table lacks is searched around while another named column is the table's; when none
    // is, the form names no column to search, and says which names it gave.
    if (!named.isEmpty() && lacking.size() == named.size())
        throw DatabaseException(0, QStringLiteral("The table %1 has no column %2.")
                                       .arg(schema_.tableName().written(), lacking.join(QStringLiteral(" or "))));
    const SearchQuery query(schema_.quotedTable(), searched, text, *dialect);
    statement_.reset();
    if (!query.HasTerms()) return false;
    statement_ = query.PrepareOn(*connection_);
    if (!statement_) throw NilObjectException();
    return true;
}

MakeRowPacker ListSearch::makePacker() {
    // Made only once the read has rows to pack: the key column may take a look into the database.
    return [this] {
        ResultsList* list = list_.get();
        if (!list) throw NilObjectException(QStringLiteral("The search has no results list to fill."));
        ListLayout layout = list->layout();
        layout.keyColumns = schema_.PrimaryKeyColumns();
        return std::make_unique<ListRowPacker>(std::move(layout));
    };
}

}  // namespace FormBind
