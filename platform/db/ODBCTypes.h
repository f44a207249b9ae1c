#pragma once

#include <sql.h>

// How ODBC's SQL data types, as SQLDescribeCol and SQLColumns report them,
// map onto our column type codes, and in which C form a row set reads each.
namespace ODBCTypes {

enum class Fetch {
    Integer,  // into a 64-bit integer
    Real,     // into a double
    Boolean,  // into an integer, read as true or false
    Decimal,  // as text, read as a number
    Text,     // as UTF-8 text (dates and times too, in SQL form)
    Bytes,    // as raw bytes
};

// Our type code (ColumnTypes) of a column of this SQL data type.
int columnType(SQLSMALLINT sqlType);
Fetch fetchKind(SQLSMALLINT sqlType);

}  // namespace ODBCTypes
