#pragma once

#include <sql.h>
#include <sqlext.h>

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

// Owning handles of the ODBC driver manager. A connection handle keeps its
// environment, and whoever holds a statement holds its connection, so a row
// set outlives a Close of its database safely. Text crosses the narrow API as
// UTF-8, the character set the drivers of this platform speak.
using ODBCConnection = std::shared_ptr<void>;  // a connected SQLHDBC

struct ODBCStatementDeleter {
    void operator()(SQLHSTMT statement) const { SQLFreeHandle(SQL_HANDLE_STMT, statement); }
};
using ODBCStatement = std::unique_ptr<void, ODBCStatementDeleter>;

namespace ODBCHandles {

// The values of one statement bound to its "?" marks by their QVariant type:
// NULL for an invalid QVariant, binary for a QByteArray, numbers as numbers,
// everything else as UTF-8 text. The driver may read the buffers until the
// statement is freed, so they live as long as the statement.
class Parameters {
public:
    explicit Parameters(const QVariantList& values);
    Parameters(const Parameters&) = delete;
    Parameters& operator=(const Parameters&) = delete;

    void bind(SQLHSTMT statement);
    int count() const { return int(values_.size()); }

private:
    struct Value {
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLSMALLINT sqlType = SQL_VARCHAR;
        SQLULEN size = 1;
        SQLLEN indicator = SQL_NULL_DATA;
        SQLBIGINT integer = 0;
        double real = 0;
        QByteArray bytes;
    };
    std::vector<Value> values_;
};

// Connects with a connection string ("Driver=…;Database=…"), never prompting.
ODBCConnection connect(const QString& connectionString);
ODBCStatement allocate(SQLHDBC connection);
// Prepares the statement, checks that the values fill its "?" marks, binds and runs it.
void execute(SQLHSTMT statement, const QString& sql, Parameters& parameters);
// A faulty statement fails here, where it is prepared.
void prepare(SQLHDBC connection, const QString& sql);

// One column of the current row, read whole; `isNull` tells a NULL apart.
QByteArray readBytes(SQLHSTMT statement, int column, SQLSMALLINT cType, bool* isNull);
QString readText(SQLHSTMT statement, int column);
qint64 readInteger(SQLHSTMT statement, int column, bool* isNull);
double readDouble(SQLHSTMT statement, int column, bool* isNull);

// A text the driver reports through SQLGetInfo, such as the identifier quote character.
QString info(SQLHDBC connection, SQLUSMALLINT what);

// Throws the handle's diagnostics as a DatabaseException unless `code` is a success.
void check(SQLRETURN code, SQLSMALLINT handleType, SQLHANDLE handle);
[[noreturn]] void fail(SQLSMALLINT handleType, SQLHANDLE handle);

}  // namespace ODBCHandles
