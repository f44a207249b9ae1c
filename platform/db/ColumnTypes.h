#pragma once

#include <QString>

// The type codes by which the program tells column kinds apart. Row sets,
// table metadata and prepared statements of every database class use these
// same codes; the table below is the one place that maps declared SQL types
// onto them.
//
//   code  kind                   declared types (case-insensitive, size suffix ignored)
//   ----  ---------------------  ------------------------------------------------------
//    0    none / NULL            (a column that does not exist)
//    2    small integer          SMALLINT, INT2, TINYINT
//    3    integer                INTEGER, INT, INT4, MEDIUMINT, SERIAL
//   19    64-bit integer         BIGINT, INT8, BIGSERIAL
//    4    fixed-length text      CHAR, CHARACTER, NCHAR, BPCHAR
//    5    text                   TEXT, VARCHAR, CHARACTER VARYING, NVARCHAR, CLOB, *TEXT
//   18    string (untyped)       no declared type (SQLite's typeless columns)
//    6    single float           FLOAT, FLOAT4
//    7    double float           REAL, DOUBLE, DOUBLE PRECISION, FLOAT8
//   13    decimal                DECIMAL, NUMERIC
//   11    currency               MONEY, CURRENCY
//    8    date                   DATE
//    9    time                   TIME, TIME WITH(OUT) TIME ZONE
//   10    timestamp              DATETIME, TIMESTAMP, TIMESTAMP WITH(OUT) TIME ZONE
//   12    boolean                BOOLEAN, BOOL
//   14    binary                 BINARY, VARBINARY, BYTEA
//   15    blob                   BLOB, TINYBLOB, MEDIUMBLOB, LONGBLOB
//   16    long binary            LONG VARBINARY
//   17    picture                PICTURE, IMAGE
//  255    unknown                anything else
namespace ColumnTypes {

enum Code {
    Null = 0,
    SmallInteger = 2,
    Integer = 3,
    FixedText = 4,
    Text = 5,
    Float = 6,
    Double = 7,
    Date = 8,
    Time = 9,
    Timestamp = 10,
    Currency = 11,
    Boolean = 12,
    Decimal = 13,
    Binary = 14,
    Blob = 15,
    LongBinary = 16,
    Picture = 17,
    String = 18,
    Int64 = 19,
    Unknown = 255,
};

int fromDeclaredType(const QString& declared);

bool isInteger(int code);   // 2, 3, 19
bool isText(int code);      // 4, 5, 18
bool isNumeric(int code);   // integers and 6, 7, 11, 13
bool isPicture(int code);   // 14 to 17

}  // namespace ColumnTypes
