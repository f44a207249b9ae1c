/*
 * Maps the description of a MariaDB/MySQL result column onto two choices: the ColumnTypes code a
 * row set reports for it, and the C form its values are fetched in. Both switch on the server's
 * field type. For the character and blob types, the column's character set decides between bytes
 * and text.
 */
#include "platform/db/MySQLTypes.h"

#include "platform/db/ColumnTypes.h"

namespace MySQLTypes {

namespace {

// Character data of the "binary" character set is bytes, not text.
constexpr unsigned binaryCharset = 63;

// TEXT and BLOB columns share field types, so the character set number is what tells binary data
// apart from text.
bool isBinary(const MYSQL_FIELD& field) { return field.charsetnr == binaryCharset; }

}  // namespace

int columnType(const MYSQL_FIELD& field) {
    switch (field.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_YEAR: return ColumnTypes::SmallInteger;
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24: return ColumnTypes::Integer;
    case MYSQL_TYPE_LONGLONG: return ColumnTypes::Int64;
    case MYSQL_TYPE_FLOAT: return ColumnTypes::Float;
    case MYSQL_TYPE_DOUBLE: return ColumnTypes::Double;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return ColumnTypes::Decimal;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return ColumnTypes::Date;
    case MYSQL_TYPE_TIME: return ColumnTypes::Time;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return ColumnTypes::Timestamp;
    case MYSQL_TYPE_NULL: return ColumnTypes::Null;
    case MYSQL_TYPE_STRING: return isBinary(field) ? ColumnTypes::Binary : ColumnTypes::FixedText;
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR: return isBinary(field) ? ColumnTypes::Binary : ColumnTypes::Text;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    // A blob field type with a text character set is a TEXT column, so it reports Text, not Blob.
    case MYSQL_TYPE_BLOB: return isBinary(field) ? ColumnTypes::Blob : ColumnTypes::Text;
    case MYSQL_TYPE_JSON:
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET: return ColumnTypes::Text;
    // Types not listed, BIT and GEOMETRY among them, report Unknown here, though fetchKind reads
    // them as bytes.
    default: return ColumnTypes::Unknown;
    }
}

Fetch fetchKind(const MYSQL_FIELD& field) {
    switch (field.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG: return Fetch::Integer;
    case MYSQL_TYPE_FLOAT: return Fetch::Single;
    case MYSQL_TYPE_DOUBLE: return Fetch::Real;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return Fetch::Decimal;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB: return isBinary(field) ? Fetch::Bytes : Fetch::Text;
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_GEOMETRY: return Fetch::Bytes;
    // Every other type, dates and times among them, is fetched as text in SQL form.
    default: return Fetch::Text;
    }
}

}  // namespace MySQLTypes
