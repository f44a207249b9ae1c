/*
 * Wraps the ODBC C calls that the database and row sets need. It opens connections whose deleter
 * keeps the environment alive and disconnects, and it allocates, prepares and executes statements
 * with values bound from QVariants. It also reads the current row's column data in pieces and
 * turns diagnostics into DatabaseException. Every failing call goes through check, which reads the
 * handle's first diagnostic record and throws, so callers never test return codes. A Parameters
 * object must be bound to its statement and outlive it, because the driver keeps pointers into its
 * values.
 */
#include "platform/db/ODBCHandles.h"

#include "platform/db/ValueText.h"
#include "platform/Exceptions.h"
#include "platform/NumberKind.h"

#include <QRegularExpression>

namespace ODBCHandles {

namespace {

SQLCHAR* sqlText(const QByteArray& text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.constData())); }

// Texts longer than this go as long character data, which every driver takes at any length.
constexpr qsizetype longText = 4000;

}  // namespace

// Sized first: every slot starts as a NULL text value, and the vector never grows later, so the
// addresses bind hands to the driver stay valid.
Parameters::Parameters(const QVariantList& values) : values_(values.size()) {
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        Value& bound = values_[i];
        // Invalid and null QVariants keep that NULL slot.
        if (!value.isValid() || value.isNull()) continue;
        // Sets a number's C type, SQL type and digit count, and clears its NULL indicator.
        const auto number = [&](SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN digits) {
            bound.cType = cType;
            bound.sqlType = sqlType;
            bound.size = digits;
            bound.indicator = 0;
        };
        switch (numberKindOf(value)) {
        case NumberKind::Whole:
            // 19 digits hold any signed 64-bit integer.
            number(SQL_C_SBIGINT, SQL_BIGINT, 19);
            bound.integer = value.toLongLong();
            break;
        case NumberKind::Fraction:
            // 15 digits is the precision a double carries reliably.
            number(SQL_C_DOUBLE, SQL_DOUBLE, 15);
            bound.real = value.toDouble();
            break;
        case NumberKind::None: {
            const bool binary = value.typeId() == QMetaType::QByteArray;
            bound.bytes = binary ? value.toByteArray() : ValueText::toText(value).toUtf8();
            bound.cType = binary ? SQL_C_BINARY : SQL_C_CHAR;
            // Measured in UTF-8 bytes: a 5000-byte text goes as SQL_LONGVARCHAR, and a 4000-byte
            // one as SQL_VARCHAR.
            const bool isLong = bound.bytes.size() > longText;
            bound.sqlType = binary ? SQL_LONGVARBINARY : isLong ? SQL_LONGVARCHAR : SQL_VARCHAR;
            bound.indicator = SQLLEN(bound.bytes.size());
            // Never zero, so an empty text binds with column size 1 and indicator 0.
            bound.size = SQLULEN(qMax<qsizetype>(bound.bytes.size(), 1));
        }
        }
    }
}

void Parameters::bind(SQLHSTMT statement) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        Value& value = values_[i];
        // Numbers point the driver at their own field, and everything else at the bytes. The
        // buffer length given is the byte count, which the fixed-size C types ignore.
        SQLPOINTER buffer = value.cType == SQL_C_SBIGINT  ? SQLPOINTER(&value.integer)
                            : value.cType == SQL_C_DOUBLE ? SQLPOINTER(&value.real)
                                                          : SQLPOINTER(value.bytes.data());
        check(SQLBindParameter(statement, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, value.cType, value.sqlType, value.size,
                               0, buffer, SQLLEN(value.bytes.size()), &value.indicator),
              SQL_HANDLE_STMT, statement);
    }
}

ODBCConnection connect(const QString& connectionString) {
    // An empty string is refused before any ODBC handle exists.
    if (connectionString.isEmpty()) throw DatabaseException(0, QStringLiteral("No connection string is set."));
    SQLHENV rawEnvironment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &rawEnvironment)))
        throw DatabaseException(0, QStringLiteral("The ODBC driver manager could not be started."));
    // The connection's deleter captures this pointer, which keeps the environment alive until the
    // connection is freed.
    std::shared_ptr<void> environment(rawEnvironment, [](SQLHENV handle) { SQLFreeHandle(SQL_HANDLE_ENV, handle); });
    // ODBC 3 behavior must be requested before a connection handle can be allocated.
    check(SQLSetEnvAttr(rawEnvironment, SQL_ATTR_ODBC_VERSION, SQLPOINTER(SQL_OV_ODBC3), 0), SQL_HANDLE_ENV,
          rawEnvironment);

    SQLHDBC raw = SQL_NULL_HDBC;
    check(SQLAllocHandle(SQL_HANDLE_DBC, rawEnvironment, &raw), SQL_HANDLE_ENV, rawEnvironment);
    // Freed without a disconnect while connecting has not worked.
    std::unique_ptr<void, void (*)(SQLHDBC)> unconnected(raw, [](SQLHDBC handle) { SQLFreeHandle(SQL_HANDLE_DBC, handle); });
    // A driver without a login timeout simply ignores it.
    SQLSetConnectAttr(raw, SQL_ATTR_LOGIN_TIMEOUT, SQLPOINTER(10), 0);
    const QByteArray text = connectionString.toUtf8();
    SQLSMALLINT completedLength = 0;
    check(SQLDriverConnect(raw, nullptr, sqlText(text), SQLSMALLINT(text.size()), nullptr, 0, &completedLength,
                           SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, raw);
    // From here on, the connection's own deleter frees the handle.
    unconnected.release();
    return ODBCConnection(raw, [environment](SQLHDBC handle) {
        // A transaction still open would refuse the disconnect: it is rolled back first.
        if (!SQL_SUCCEEDED(SQLDisconnect(handle))) {
            SQLEndTran(SQL_HANDLE_DBC, handle, SQL_ROLLBACK);
            SQLDisconnect(handle);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, handle);
    });
}

ODBCStatement allocate(SQLHDBC connection) {
    SQLHSTMT raw = SQL_NULL_HSTMT;
    // Errors are read from the connection handle, because no statement handle exists yet.
    check(SQLAllocHandle(SQL_HANDLE_STMT, connection, &raw), SQL_HANDLE_DBC, connection);
    return ODBCStatement(raw);
}

void execute(SQLHSTMT statement, const QString& sql, Parameters& parameters) {
    const QByteArray text = sql.toUtf8();
    check(SQLPrepare(statement, sqlText(text), SQLINTEGER(text.size())), SQL_HANDLE_STMT, statement);
    SQLSMALLINT expected = 0;
    check(SQLNumParams(statement, &expected), SQL_HANDLE_STMT, statement);
    // Counted before binding, so a mismatched value count fails with a clear message instead of a
    // driver error.
    if (expected != parameters.count())
        throw DatabaseException(0, QStringLiteral("The statement has %1 placeholders but %2 values were given.")
                                       .arg(expected)
                                       .arg(parameters.count()));
    parameters.bind(statement);
    const SQLRETURN code = SQLExecute(statement);
    // A change that touched no row answers "no data"; that is no failure.
    if (code != SQL_NO_DATA) check(code, SQL_HANDLE_STMT, statement);
}

void prepare(SQLHDBC connection, const QString& sql) {
    // The statement handle is freed on return; only the outcome of SQLPrepare matters.
    ODBCStatement statement = allocate(connection);
    const QByteArray text = sql.toUtf8();
    check(SQLPrepare(statement.get(), sqlText(text), SQLINTEGER(text.size())), SQL_HANDLE_STMT, statement.get());
}

QByteArray readBytes(SQLHSTMT statement, int column, SQLSMALLINT cType, bool* isNull) {
    QByteArray value;
    char buffer[4096];
    // Character data ends each piece with a terminator, which is not part of the value.
    const SQLLEN room = SQLLEN(sizeof buffer) - (cType == SQL_C_CHAR ? 1 : 0);
    *isNull = false;
    // SQLGetData hands the value out piece by piece, and each call reports the bytes still left.
    // For text, room is 4095, so a 10000-byte text arrives as 4095, 4095 and 1810 bytes: the
    // remaining count exceeds room on the first two calls only.
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN code =
            SQLGetData(statement, SQLUSMALLINT(column + 1), cType, buffer, SQLLEN(sizeof buffer), &indicator);
        // SQL_NO_DATA means the column was already read to its end.
        if (code == SQL_NO_DATA) break;
        check(code, SQL_HANDLE_STMT, statement);
        if (indicator == SQL_NULL_DATA) {
            *isNull = true;
            return {};
        }
        // SQL_NO_TOTAL gives no remaining length, so a full piece is taken and reading goes on.
        const bool more = indicator == SQL_NO_TOTAL || indicator > room;
        value.append(buffer, more ? room : indicator);
        if (!more) break;
    }
    return value;
}

QString readText(SQLHSTMT statement, int column) {
    bool isNull = false;
    // A NULL reads as an empty text, because the flag is dropped here.
    return QString::fromUtf8(readBytes(statement, column, SQL_C_CHAR, &isNull));
}

qint64 readInteger(SQLHSTMT statement, int column, bool* isNull) {
    SQLBIGINT number = 0;
    SQLLEN indicator = 0;
    // Fixed-size C types ignore the buffer length, so 0 is passed.
    check(SQLGetData(statement, SQLUSMALLINT(column + 1), SQL_C_SBIGINT, &number, 0, &indicator), SQL_HANDLE_STMT,
          statement);
    *isNull = indicator == SQL_NULL_DATA;
    // A NULL reads as 0 and is told apart only by isNull.
    return *isNull ? 0 : qint64(number);
}

double readDouble(SQLHSTMT statement, int column, bool* isNull) {
    double number = 0;
    SQLLEN indicator = 0;
    check(SQLGetData(statement, SQLUSMALLINT(column + 1), SQL_C_DOUBLE, &number, 0, &indicator), SQL_HANDLE_STMT,
          statement);
    *isNull = indicator == SQL_NULL_DATA;
    return *isNull ? 0 : number;
}

QString info(SQLHDBC connection, SQLUSMALLINT what) {
    char buffer[256] = {};
    SQLSMALLINT length = 0;
    check(SQLGetInfo(connection, what, buffer, SQLSMALLINT(sizeof buffer), &length), SQL_HANDLE_DBC, connection);
    // length is what the driver wanted to write, which may exceed the buffer, so it is held to the
    // 255 bytes actually there.
    return QString::fromUtf8(buffer, qBound<int>(0, length, int(sizeof buffer) - 1));
}

void check(SQLRETURN code, SQLSMALLINT handleType, SQLHANDLE handle) {
    if (!SQL_SUCCEEDED(code)) fail(handleType, handle);
}

void fail(SQLSMALLINT handleType, SQLHANDLE handle) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Starts at 1024 bytes and grows once when the driver reports a longer message.
    QByteArray message(1024, '\0');
    SQLRETURN code = SQLGetDiagRec(handleType, handle, 1, state, &native, reinterpret_cast<SQLCHAR*>(message.data()),
                                   SQLSMALLINT(message.size()), &length);
    // A truncated message comes back as success with info plus its full length, so the record is
    // read again into length + 1 bytes, which leaves room for the terminator.
    if (code == SQL_SUCCESS_WITH_INFO && length >= message.size()) {
        message.resize(length + 1);
        code = SQLGetDiagRec(handleType, handle, 1, state, &native, reinterpret_cast<SQLCHAR*>(message.data()),
                             SQLSMALLINT(message.size()), &length);
    }
    // Without even a diagnostic record, there is nothing to report but this fixed text.
    if (!SQL_SUCCEEDED(code)) throw DatabaseException(0, QStringLiteral("The ODBC driver reported a failure without a message."));
    message.truncate(qBound(qsizetype(0), qsizetype(length), message.size() - 1));
    // "[unixODBC][Driver Manager]…", "[SQLite]…": the components' tags are no part of the message.
    static const QRegularExpression tags(QStringLiteral("^(\\[[^\\]]*\\])+"));
    // The leading bracketed tags are removed; a message left empty falls back to the
    // five-character SQLSTATE.
    QString text = QString::fromUtf8(message).remove(tags).trimmed();
    // The driver's native error code goes into the exception.
    throw DatabaseException(int(native), text.isEmpty() ? QString::fromLatin1(reinterpret_cast<char*>(state)) : text);
}

}  // namespace ODBCHandles
