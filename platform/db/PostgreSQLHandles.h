#pragma once

#include "platform/db/ServerSettings.h"

#include <libpq-fe.h>

#include <QString>
#include <QVariantList>
#include <memory>

// Owning handles of libpq. A result is complete in memory once received, so a
// row set needs only its result, never the connection it came from.
using PostgreSQLConnection = std::shared_ptr<PGconn>;

struct PostgreSQLResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using PostgreSQLResult = std::unique_ptr<PGresult, PostgreSQLResultDeleter>;

namespace PostgreSQLHandles {

// Opens a connection that speaks UTF-8; throws when the server cannot be reached or refuses.
PostgreSQLConnection connect(const ServerSettings& settings);
// Runs one statement with the values bound to $1, $2…: NULL for an invalid
// QVariant, bytea for a QByteArray, text for everything else.
PostgreSQLResult execute(PGconn* connection, const QString& sql, const QVariantList& values);
// Asks the server to parse and plan a statement, so a faulty one fails at once.
void prepare(PGconn* connection, const QString& sql);

// The five-character SQLSTATE of a PostgreSQL error packed into the ErrorNumber
// of a DatabaseException (read as a base-36 number), and back.
int errorNumber(const QByteArray& sqlState);
QString sqlState(int errorNumber);

[[noreturn]] void fail(PGconn* connection, const PGresult* result);

}  // namespace PostgreSQLHandles
