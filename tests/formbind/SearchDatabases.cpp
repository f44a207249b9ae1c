/*
 * Turns a search class into its test name and a database to search: SQLite and ODBC open the given
 * SQLite file, while PostgreSQL and MySQL use the test servers and ignore the file.
 */
#include "tests/formbind/SearchDatabases.h"

#include "platform/db/ODBCDatabase.h"
#include "platform/db/SQLiteDatabase.h"
#include "tests/support/TestServers.h"

const char* nameOf(SearchClass kind) {
    switch (kind) {
    case SearchClass::ODBC: return "ODBC";
    case SearchClass::PostgreSQL: return "PostgreSQL";
    case SearchClass::MySQL: return "MySQL";
    // Any other value, SQLite included, is named SQLite.
    default: return "SQLite";
    }
}

std::shared_ptr<Database> searchDatabase(SearchClass kind, const QString& sqliteFile) {
    switch (kind) {
    case SearchClass::ODBC: return std::make_shared<ODBCDatabase>("Driver=SQLite3;Database=" + sqliteFile);
    case SearchClass::PostgreSQL: return TestServers::postgreSQL();
    case SearchClass::MySQL: return TestServers::mySQL();
    default: return std::make_shared<SQLiteDatabase>(sqliteFile);
    }
}
