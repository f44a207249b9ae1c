#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <memory>

// The four classes of database the search field prepares its statements for.
// SQLite and ODBC work on an SQLite file; ODBC reads it through the SQLite
// ODBC driver that Debian's libsqliteodbc registers as "SQLite3".
enum class SearchClass { SQLite, ODBC, PostgreSQL, MySQL };

const char* nameOf(SearchClass kind);
std::shared_ptr<Database> searchDatabase(SearchClass kind, const QString& sqliteFile);
