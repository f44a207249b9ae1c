#pragma once

#include "platform/db/PreparedStatement.h"

// A statement with $1, $2… placeholders. Every value travels as text (bind
// type 1) and the server reads it as the type its place in the statement asks
// for; any other code passes the value as it is.
class PostgreSQLPreparedStatement : public PreparedStatement {
public:
    enum BindTypes { POSTGRESQL_TEXT_BIND = 1 };

    using PreparedStatement::PreparedStatement;
};
