#pragma once

#include "platform/db/ServerSettings.h"

#include <mysql.h>

#include <QString>
#include <QVariantList>
#include <memory>

// Owning handles of libmariadb. A statement must be closed before its
// connection, so whoever holds a statement holds the connection too.
using MySQLConnection = std::shared_ptr<MYSQL>;

struct MySQLStatementDeleter {
    void operator()(MYSQL_STMT* statement) const { mysql_stmt_close(statement); }
};
using MySQLStatement = std::unique_ptr<MYSQL_STMT, MySQLStatementDeleter>;

struct MySQLResultDeleter {
    void operator()(MYSQL_RES* result) const { mysql_free_result(result); }
};
using MySQLResult = std::unique_ptr<MYSQL_RES, MySQLResultDeleter>;

namespace MySQLHandles {

// Opens a TCP connection that speaks utf8mb4; throws when the server cannot be reached or refuses.
// Its updates count the rows they found, changed or not: an update that writes the values a row
// holds already is not taken for one that found no row.
MySQLConnection connect(const ServerSettings& settings);
// Runs a statement without values over the text protocol; any rows it returns are discarded.
void query(MYSQL* connection, const QString& sql);
MySQLStatement prepare(MYSQL* connection, const QString& sql);
// Binds the values to the statement's "?" marks by their QVariant type (NULL
// for an invalid QVariant, bytes for a QByteArray) and runs it.
void execute(MYSQL_STMT* statement, const QVariantList& values);

[[noreturn]] void fail(MYSQL* connection);
[[noreturn]] void fail(MYSQL_STMT* statement);

}  // namespace MySQLHandles
