#pragma once

#include "platform/db/PreparedStatement.h"

class ODBCDatabase;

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

    ODBCPreparedStatement(ODBCDatabase& database, const QString& sql);

protected:
    QVariant convert(const QVariant& value, int typeCode) const override;
    std::unique_ptr<RowSet> select(const QVariantList& values) override;
    void execute(const QVariantList& values) override;

private:
    ODBCDatabase& database_;
};
