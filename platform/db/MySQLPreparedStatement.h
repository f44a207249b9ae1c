#pragma once

#include "platform/db/PreparedStatement.h"

#include <mysql.h>

// A statement with "?" marks. The bind type codes are the client library's
// field types: 254 text, 2 and 3 integers, 8 a 64-bit integer, 4 and 5
// floating point; any other code passes the value as it is.
class MySQLPreparedStatement : public PreparedStatement {
public:
    enum BindTypes {
        MYSQL_SMALLINT_BIND = MYSQL_TYPE_SHORT,
        MYSQL_INTEGER_BIND = MYSQL_TYPE_LONG,
        MYSQL_FLOAT_BIND = MYSQL_TYPE_FLOAT,
        MYSQL_DOUBLE_BIND = MYSQL_TYPE_DOUBLE,
        MYSQL_INT64_BIND = MYSQL_TYPE_LONGLONG,
        MYSQL_TEXT_BIND = MYSQL_TYPE_STRING,
    };

    using PreparedStatement::PreparedStatement;
};
