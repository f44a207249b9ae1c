#pragma once

#include <libpq-fe.h>

#include <QVariant>

// How PostgreSQL's built-in types, named by their OIDs, map onto our column
// type codes and values. Results arrive in text format and are decoded here.
namespace PostgreSQLTypes {

// The built-in type OIDs we tell apart (fixed by the server's catalog).
enum : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    CharOid = 18,
    NameOid = 19,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    OidOid = 26,
    JsonOid = 114,
    XmlOid = 142,
    Float4Oid = 700,
    Float8Oid = 701,
    UnknownOid = 705,
    MoneyOid = 790,
    BpcharOid = 1042,
    VarcharOid = 1043,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    TimeTzOid = 1266,
    NumericOid = 1700,
    UuidOid = 2950,
    JsonbOid = 3802,
};

// Our type code (ColumnTypes) of a column of this type.
int columnType(Oid type);
// A value in text format as a QVariant: numbers as numbers, bytea as bytes, the rest as text.
QVariant decode(Oid type, const char* text, int length);

}  // namespace PostgreSQLTypes
