/*
 * Translates the SQL data type codes that ODBC reports for a column into two separate answers: the
 * column type code shown to callers, and the C form in which a row set reads the value. The two
 * switches are independent, so types the first tells apart can share a fetch kind.
 */
#include "platform/db/ODBCTypes.h"

#include "platform/db/ColumnTypes.h"

#include <sqlext.h>
#include <sqlucode.h>

namespace ODBCTypes {

// Dates, times and timestamps are matched under both their older codes and their SQL_TYPE_ codes,
// so either kind of driver report maps alike; any code not listed, such as a driver's own, gives
// Unknown.
int columnType(SQLSMALLINT sqlType) {
    switch (sqlType) {
    case SQL_CHAR:
    case SQL_WCHAR: return ColumnTypes::FixedText;
    case SQL_VARCHAR:
    case SQL_WVARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_GUID: return ColumnTypes::Text;
    case SQL_TINYINT:
    case SQL_SMALLINT: return ColumnTypes::SmallInteger;
    case SQL_INTEGER: return ColumnTypes::Integer;
    case SQL_BIGINT: return ColumnTypes::Int64;
    case SQL_REAL: return ColumnTypes::Float;
    case SQL_FLOAT:  // ODBC's FLOAT has double precision
    case SQL_DOUBLE: return ColumnTypes::Double;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return ColumnTypes::Decimal;
    case SQL_BIT: return ColumnTypes::Boolean;
    case SQL_TYPE_DATE:
    case SQL_DATE: return ColumnTypes::Date;
    case SQL_TYPE_TIME:
    case SQL_TIME: return ColumnTypes::Time;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return ColumnTypes::Timestamp;
    case SQL_BINARY:
    case SQL_VARBINARY: return ColumnTypes::Binary;
    case SQL_LONGVARBINARY: return ColumnTypes::LongBinary;
    default: return ColumnTypes::Unknown;
    }
}

// Any code not listed is fetched as text: dates, times, GUIDs and the types columnType calls
// Unknown included.
Fetch fetchKind(SQLSMALLINT sqlType) {
    switch (sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return Fetch::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return Fetch::Real;
    case SQL_BIT: return Fetch::Boolean;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return Fetch::Decimal;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return Fetch::Bytes;
    default: return Fetch::Text;
    }
}

}  // namespace ODBCTypes
