/*
 * Wraps the libmariadb calls behind the handles of MySQLHandles.h. connect opens a TCP connection
 * that speaks utf8mb4 and counts found rows, query runs text that has no values, and prepare then
 * execute run a statement with values bound to its "?" marks. Parameters turns a QVariantList into
 * MYSQL_BINDs whose buffers point into its own members, so execute keeps it alive on the stack
 * until mysql_stmt_execute returns. Library failures go through fail, which throws a
 * DatabaseException carrying the error code and message, read from either the connection or the
 * statement.
 */
#include "platform/db/MySQLHandles.h"

#include "platform/db/ValueText.h"
#include "platform/Exceptions.h"
#include "platform/NumberKind.h"

#include <errmsg.h>

#include <QList>
#include <vector>

namespace MySQLHandles {

namespace {

// The values of one statement as MYSQL_BINDs; the data lives here until the statement has run.
struct Parameters {
    // Every vector is sized to the value count here, because binds keep pointers into integers,
    // reals and lengths, and those vectors must not grow afterwards. A NULL value's bind stays
    // zeroed apart from its type.
    explicit Parameters(const QVariantList& values)
        : binds(values.size()), integers(values.size()), reals(values.size()), lengths(values.size()) {
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant& value = values[i];
            MYSQL_BIND& bind = binds[i];
            if (!value.isValid() || value.isNull()) {
                bind.buffer_type = MYSQL_TYPE_NULL;
                continue;
            }
            // Whole numbers travel as 64-bit integers and fractions as doubles. Anything else
            // travels as UTF-8 text, or as a blob when it is a QByteArray.
            switch (numberKindOf(value)) {
            case NumberKind::Whole:
                // An unsigned number travels as one, over the whole range of an unsigned BIGINT.
                bind.is_unsigned = value.typeId() == QMetaType::ULongLong;
                // The unsigned value's bits go into the signed slot, and is_unsigned makes the
                // library read them back as unsigned, so 18446744073709551615 travels as itself
                // rather than as -1.
                integers[i] = bind.is_unsigned ? static_cast<long long>(value.toULongLong()) : value.toLongLong();
                bind.buffer_type = MYSQL_TYPE_LONGLONG;
                bind.buffer = &integers[i];
                break;
            case NumberKind::Fraction:
                reals[i] = value.toDouble();
                bind.buffer_type = MYSQL_TYPE_DOUBLE;
                bind.buffer = &reals[i];
                break;
            case NumberKind::None: {
                const bool bytes = value.typeId() == QMetaType::QByteArray;
                // A QByteArray keeps its heap bytes when the list grows, so the pointer taken from
                // constData stays valid until the statement has run.
                data << (bytes ? value.toByteArray() : ValueText::toText(value).toUtf8());
                bind.buffer_type = bytes ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
                bind.buffer = const_cast<char*>(data.constLast().constData());
                // The length is counted in bytes, not characters: "é" is 2 bytes in UTF-8, so both
                // length and buffer_length are 2.
                lengths[i] = static_cast<unsigned long>(data.constLast().size());
                bind.buffer_length = lengths[i];
                bind.length = &lengths[i];
            }
            }
        }
    }

    std::vector<MYSQL_BIND> binds;
    std::vector<long long> integers;
    std::vector<double> reals;
    std::vector<unsigned long> lengths;
    QList<QByteArray> data;
};

}  // namespace

MySQLConnection connect(const ServerSettings& settings) {
    MySQLConnection connection(mysql_init(nullptr), &mysql_close);
    if (!connection) throw DatabaseException(CR_OUT_OF_MEMORY, QStringLiteral("Out of memory."));
    MYSQL* raw = connection.get();
    // Connecting gives up after 10 seconds.
    const unsigned timeout = 10;
    // Host and port name a TCP endpoint, even "localhost", which would otherwise mean the default socket.
    const unsigned protocol = MYSQL_PROTOCOL_TCP;
    // These options must be set before mysql_real_connect for them to take effect.
    mysql_options(raw, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(raw, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(raw, MYSQL_OPT_PROTOCOL, &protocol);
    const QByteArray host = settings.host.toUtf8(), user = settings.user.toUtf8(),
                     password = settings.password.toUtf8(), database = settings.database.toUtf8();
    // An empty database name passes nullptr, so no default database is selected. A negative port
    // becomes 0, which makes the library use its default port.
    if (!mysql_real_connect(raw, host.constData(), user.constData(), password.constData(),
                            database.isEmpty() ? nullptr : database.constData(),
                            static_cast<unsigned>(qMax(settings.port, 0)), nullptr, CLIENT_FOUND_ROWS))
        fail(raw);
    return connection;
}

void query(MYSQL* connection, const QString& sql) {
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(connection, text.constData(), static_cast<unsigned long>(text.size()))) fail(connection);
    // A statement that yields columns leaves a result on the connection, and that result must be
    // read before the next statement. Storing it and freeing it at once discards the rows.
    if (mysql_field_count(connection) > 0) {
        MySQLResult rows(mysql_store_result(connection));
        if (!rows) fail(connection);
    }
}

MySQLStatement prepare(MYSQL* connection, const QString& sql) {
    MySQLStatement statement(mysql_stmt_init(connection));
    // Creating the handle can fail only on the connection, so the error is read there. A failed
    // prepare is read from the statement, whose handle closes as the exception leaves.
    if (!statement) fail(connection);
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(statement.get(), text.constData(), static_cast<unsigned long>(text.size())))
        fail(statement.get());
    return statement;
}

void execute(MYSQL_STMT* statement, const QVariantList& values) {
    const unsigned long expected = mysql_stmt_param_count(statement);
    // The counts are checked first because mysql_stmt_bind_param reads one bind per mark. For
    // example, 2 marks and 3 values throw "has 2 placeholders but 3 values".
    if (expected != static_cast<unsigned long>(values.size()))
        throw DatabaseException(CR_PARAMS_NOT_BOUND,
                                QStringLiteral("The statement has %1 placeholders but %2 values were given.")
                                    .arg(expected)
                                    .arg(values.size()));
    Parameters parameters(values);
    // A statement without marks binds nothing, since its bind array is empty.
    if (expected > 0 && mysql_stmt_bind_param(statement, parameters.binds.data())) fail(statement);
    if (mysql_stmt_execute(statement)) fail(statement);
}

void fail(MYSQL* connection) {
    throw DatabaseException(int(mysql_errno(connection)), QString::fromUtf8(mysql_error(connection)));
}

void fail(MYSQL_STMT* statement) {
    throw DatabaseException(int(mysql_stmt_errno(statement)), QString::fromUtf8(mysql_stmt_error(statement)));
}

}  // namespace MySQLHandles
