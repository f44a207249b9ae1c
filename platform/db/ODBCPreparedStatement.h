#pragma once

#include "platform/db/PreparedStatement.h"

// A statement with "?" marks. The bind type codes are ODBC's SQL data types:
// 1 text, 5 and 4 integers, -5 a 64-bit integer, 6 and 8 floating point; any
// other code passes the value as it is.
class ODBCPreparedStatement : public PreparedStatement {
public:
    // ODBC's own numbers, written out so that users of this class need no ODBC header.
    enum BindTypes {
        ODBC_TEXT_BIND = 1,
        ODBC_SMALLINT_BIND = 5,
        ODBC_INTEGER_BIND = 4,
        ODBC_INT64_BIND = -5,
        ODBC_FLOAT_BIND = 6,
        ODBC_DOUBLE_BIND = 8,
    };

    using PreparedStatement::PreparedStatement;
};
