#include "platform/db/PostgreSQLHandles.h"

#include "platform/db/PostgreSQLTypes.h"
#include "platform/db/ValueText.h"
#include "platform/Exceptions.h"
#include "platform/NumberKind.h"

#include <QList>
#include <vector>

namespace PostgreSQLHandles {

namespace {

// SQLSTATEs for failures that the client notices itself.
constexpr char unableToConnect[] = "08001";
constexpr char connectionFailure[] = "08006";
constexpr char characterNotInRepertoire[] = "22021";

void ignoreNotice(void*, const char*) {}

// A text parameter ends at its first NUL, and the server's texts cannot hold one: such a text
// is refused whole, rather than stored cut short. The message shows the text's start, the NULs marked.
void refuseNul(const QByteArray& text) {
    if (!text.contains('\0')) return;
    constexpr int shown = 40;
    QString start = QString::fromUtf8(text).left(shown + 1);
    start.replace(QChar(0), QChar(0x2400));  // the symbol for NUL
    if (start.size() > shown) start = start.left(shown) + QChar(0x2026);
    throw DatabaseException(errorNumber(characterNotInRepertoire),
                            QStringLiteral("PostgreSQL cannot store a text that holds the character NUL (code 0): "
                                           "\"%1\".").arg(start));
}

// The values of one statement in the shape PQexecParams takes them; the texts
// live here until the call returns.
struct Parameters {
    explicit Parameters(const QVariantList& values) {
        const auto count = values.size();
        storage.reserve(count);
        pointers.resize(count);
        lengths.resize(count);
        formats.resize(count);
        types.resize(count);
        for (qsizetype i = 0; i < count; ++i) {
            const QVariant& value = values[i];
            if (!value.isValid() || value.isNull()) continue;
            if (value.typeId() == QMetaType::QByteArray) {
                storage << value.toByteArray();
                formats[i] = 1;  // binary: the bytes as they are
                types[i] = PostgreSQLTypes::ByteaOid;
            } else if (value.typeId() == QMetaType::Bool) {
                // "1" and "0" are read both by boolean and by integer columns.
                storage << QByteArray(value.toBool() ? "1" : "0");
            } else if (numberKindOf(value) == NumberKind::Fraction) {
                // Every digit the double needs to read back as itself, and no exponent, which a
                // whole-number column would refuse.
                storage << ValueText::plainNumber(value.toDouble()).toLatin1();
            } else {
                storage << ValueText::toText(value).toUtf8();
            }
            if (formats[i] == 0) refuseNul(storage.constLast());
            pointers[i] = storage.constLast().constData();
            lengths[i] = int(storage.constLast().size());
        }
    }
    int count() const { return int(pointers.size()); }

    QList<QByteArray> storage;
    std::vector<const char*> pointers;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;
};

QString trimmed(const char* message) { return QString::fromUtf8(message).trimmed(); }

}  // namespace

PostgreSQLConnection connect(const ServerSettings& settings) {
    const QByteArray host = settings.host.toUtf8(), port = QByteArray::number(settings.port),
                     database = settings.database.toUtf8(), user = settings.user.toUtf8(),
                     password = settings.password.toUtf8();
    const char* keywords[] = {"host",     "port",            "dbname",          "user",
                              "password", "client_encoding", "connect_timeout", "application_name",
                              nullptr};
    const char* values[] = {host.constData(), settings.port > 0 ? port.constData() : nullptr,
                            database.constData(), user.constData(), password.constData(), "UTF8", "10",
                            "Vantrel", nullptr};
    // expand_dbname 0: a database name is only ever a name, never a connection string.
    PostgreSQLConnection connection(PQconnectdbParams(keywords, values, 0), &PQfinish);
    if (!connection) throw DatabaseException(errorNumber(unableToConnect), QStringLiteral("Out of memory."));
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw DatabaseException(errorNumber(unableToConnect), trimmed(PQerrorMessage(connection.get())));
    // Notices ("there is no transaction in progress") are not errors and are not shown.
    PQsetNoticeProcessor(connection.get(), &ignoreNotice, nullptr);
    return connection;
}

PostgreSQLResult execute(PGconn* connection, const QString& sql, const QVariantList& values) {
    const Parameters parameters(values);
    PostgreSQLResult result(PQexecParams(connection, sql.toUtf8().constData(), parameters.count(),
                                         parameters.types.data(), parameters.pointers.data(),
                                         parameters.lengths.data(), parameters.formats.data(), 0));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        fail(connection, result.get());
    return result;
}

void prepare(PGconn* connection, const QString& sql) {
    // The unnamed statement: replaced by the next statement run, so nothing is left to free.
    PostgreSQLResult result(PQprepare(connection, "", sql.toUtf8().constData(), 0, nullptr));
    if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK) fail(connection, result.get());
}

int errorNumber(const QByteArray& sqlState) {
    bool ok = false;
    const int number = sqlState.toInt(&ok, 36);
    return ok ? number : 0;
}

QString sqlState(int errorNumber) {
    return QString::number(errorNumber, 36).toUpper().rightJustified(5, QLatin1Char('0'));
}

void fail(PGconn* connection, const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString message = primary ? trimmed(primary) : trimmed(PQerrorMessage(connection));
    if (state) throw DatabaseException(errorNumber(state), message);
    throw DatabaseException(PQstatus(connection) == CONNECTION_OK ? 0 : errorNumber(connectionFailure), message);
}

}  // namespace PostgreSQLHandles
