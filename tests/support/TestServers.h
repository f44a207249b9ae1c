#pragma once

#include "platform/db/MySQLCommunityServer.h"
#include "platform/db/PostgreSQLDatabase.h"

#include "platform/Exceptions.h"

#include <functional>
#include <memory>
#include <vector>

// The PostgreSQL and MariaDB servers that scripts/servers.sh starts for the
// tests, found through VANTREL_TEST_PG_* and VANTREL_TEST_MYSQL_* (HOST, PORT,
// DB, USER, PASSWORD). A missing variable is a failure of the test, never a skip.
namespace TestServers {

// Throws std::runtime_error naming the first variable that is not set.
ServerSettings settings(const char* engine);  // "PG" or "MYSQL"
void configure(ServerDatabase& database, const ServerSettings& settings);

// A connected database of each server.
std::unique_ptr<PostgreSQLDatabase> postgreSQL();
std::unique_ptr<MySQLCommunityServer> mySQL();

// Ends the server session of `database` from another connection, as an administrator or a server
// restart would, and returns once the server has let it go. The database itself is not told.
void endSession(ServerDatabase& database);

// A setting spoiled so that connecting fails, and a text its error message holds.
struct FailedConnect {
    const char* what;
    std::function<void(ServerSettings&)> spoil;
    const char* inMessage;
};

// Connects `server` with each spoiled setting in turn, expecting a failure that
// `checkError` accepts for that case and no connection left behind, then connects with the good
// settings and runs a query with one bound value ("<placeholder>" for it).
void ExpectFailedConnectsThenRetry(ServerDatabase& server, const ServerSettings& good,
                                   const std::vector<FailedConnect>& cases,
                                   const std::function<void(size_t caseIndex, const DatabaseException&)>& checkError);

}  // namespace TestServers
