#pragma once

#include "platform/db/MySQLCommunityServer.h"
#include "platform/db/PostgreSQLDatabase.h"

#include <memory>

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

}  // namespace TestServers
