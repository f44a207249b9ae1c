#pragma once

#include "formbind/ResultsList.h"
#include "formbind/connection/GuardedRef.h"
#include "formbind/connection/ListRowFeed.h"
#include "formbind/connection/TableSchema.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace FormBind {

// The search that fills a table connection's results list. The search field hands over its
// text; the search builds the query (every row of the table for an empty text), empties the
// list and starts the one read through the connection's list feed, in place of the read under way.
class ListSearch {
public:
    // The connection's database, schema, bound list and list feed, read each time they are used.
    ListSearch(const std::shared_ptr<Database>& connection, TableSchema& schema, const GuardedRef<ResultsList>& list,
               ListRowFeed& feed);

    // Searches the connection's table for `text` in `columns`. Throws NilObjectException when the
    // list, the database or the statement is missing, DatabaseException when the statement cannot
    // run or a searched column is none of the table's; a failure of the read later goes to `failed`.
    // A text no searched column can be compared with finds no row, and sends no statement.
    void start(const QStringList& columns, const QString& text, ListRowFeed::Failed failed);

    // The statement the last search of a text prepared, with its values bound; kept until the next
    // one, and none after a search that sent none.
    PreparedStatement* statement() const { return statement_.get(); }

private:
    // Prepares the search's statement; false when there is none to send.
    bool prepare(const QStringList& columns, const QString& text);
    MakeRowPacker makePacker();

    const std::shared_ptr<Database>& connection_;
    TableSchema& schema_;
    const GuardedRef<ResultsList>& list_;
    ListRowFeed& feed_;
    std::unique_ptr<PreparedStatement> statement_;
};

}  // namespace FormBind
