#pragma once

#include <mysql.h>

// How the column descriptions of MariaDB/MySQL results map onto our column
// type codes, and in which C form a row set fetches each column.
namespace MySQLTypes {

enum class Fetch {
    Integer,  // into a 64-bit integer
    Real,     // into a double
    Single,   // into a double, read as the single-precision number the column holds
    Decimal,  // as text, read as a number
    Text,     // as UTF-8 text (dates and times too, in SQL form)
    Bytes,    // as raw bytes
};

// Our type code (ColumnTypes) of a result column.
int columnType(const MYSQL_FIELD& field);
Fetch fetchKind(const MYSQL_FIELD& field);

}  // namespace MySQLTypes
