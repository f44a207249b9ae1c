/*
 * Builds connections to the test servers from environment variables: settings reads them,
 * configure applies them to a ServerDatabase, and postgreSQL and mySQL return connected databases.
 * ExpectFailedConnectsThenRetry checks that spoiled settings fail cleanly and that the same object
 * then connects. endSession ends a session from a second connection and waits until the server has
 * released it.
 */
#include "tests/support/TestServers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace TestServers {

namespace {

QString variable(const char* engine, const char* name) {
    // For example, engine "PG" and name "HOST" give VANTREL_TEST_PG_HOST.
    const QByteArray key = QByteArray("VANTREL_TEST_") + engine + '_' + name;
    if (!qEnvironmentVariableIsSet(key.constData()))
        throw std::runtime_error(key.toStdString() +
                                 " is not set: start the test servers with scripts/servers.sh start and export "
                                 "the settings it writes (scripts/test.sh does both).");
    return qEnvironmentVariable(key.constData());
}

// Any exception from Connect propagates to the caller, so an unreachable server fails the test.
template <typename Server>
std::unique_ptr<Server> connected(const char* engine) {
    auto database = std::make_unique<Server>();
    configure(*database, settings(engine));
    database->Connect();
    return database;
}

}  // namespace

ServerSettings settings(const char* engine) {
    // A PORT value that is not a number becomes 0.
    return {variable(engine, "HOST"), variable(engine, "PORT").toInt(), variable(engine, "DB"),
            variable(engine, "USER"), variable(engine, "PASSWORD")};
}

void configure(ServerDatabase& database, const ServerSettings& settings) {
    // The order in which the program sets them.
    database.setHost(settings.host);
    database.setPort(settings.port);
    database.setDatabaseName(settings.database);
    database.setUserName(settings.user);
    database.setPassword(settings.password);
}

void ExpectFailedConnectsThenRetry(ServerDatabase& server, const ServerSettings& good,
                                   const std::vector<FailedConnect>& cases,
                                   const std::function<void(size_t caseIndex, const DatabaseException&)>& checkError) {
    // Each case spoils a fresh copy of the good settings, so spoils never accumulate from one case
    // to the next.
    for (size_t i = 0; i < cases.size(); ++i) {
        const FailedConnect& c = cases[i];
        SCOPED_TRACE(c.what);
        ServerSettings bad = good;
        c.spoil(bad);
        configure(server, bad);
        try {
            server.Connect();
            // This is reached only when Connect returns normally. An exception other than
            // DatabaseException leaves the helper.
            ADD_FAILURE() << "connected";
        } catch (const DatabaseException& e) {
            checkError(i, e);
            EXPECT_TRUE(e.Message().contains(c.inMessage)) << e.Message().toStdString();
        }
        EXPECT_FALSE(server.IsConnected());
        // A failed Connect must leave the object unable to run queries, not holding a half-open
        // connection.
        EXPECT_THROW(server.SelectSQL("SELECT 1"), DatabaseException);
    }
    configure(server, good);
    server.Connect();
    EXPECT_TRUE(server.IsConnected());
    // Connecting the same object with the good settings proves that the failures left nothing
    // behind. 1 + 41 returning 42 shows that the bound value reached the server.
    EXPECT_EQ(server.SelectSQL("SELECT 1 + " + server.Placeholder(1), {41})->ColumnAt(0).IntegerValue(), 42);
}

void endSession(ServerDatabase& database) {
    // Only PostgreSQL is detected; any other database is treated as MySQL or MariaDB.
    if (dynamic_cast<PostgreSQLDatabase*>(&database)) {
        // The backend process id identifies the session, which a second connection, opened by
        // postgreSQL(), then terminates.
        const qint64 session = database.SelectSQL("SELECT pg_backend_pid()")->ColumnAt(0).IntegerValue();
        // Waits until the session has ended, for a minute at the most.
        if (TestServers::postgreSQL()
                 ->SelectSQL("SELECT pg_terminate_backend($1, 60000)::int", {session})
                 ->ColumnAt(0)
                 .IntegerValue() != 1)
            throw std::runtime_error("the server did not end the session");
        return;
    }
    // The session holds a lock of its own, which the server gives back only as it lets the session
    // go: another connection waiting for it waits until then.
    const qint64 session = database.SelectSQL("SELECT CONNECTION_ID()")->ColumnAt(0).IntegerValue();
    const QString lock = QStringLiteral("vantrel-ended-%1").arg(session);
    // A timeout of 0 takes the free lock at once, in the session that is about to be killed.
    database.SelectSQL("SELECT GET_LOCK(?, 0)", {lock});
    const std::unique_ptr<ServerDatabase> other = TestServers::mySQL();
    other->ExecuteSQL(QStringLiteral("KILL CONNECTION %1").arg(session));
    // The fresh connection can take the lock only after the server has released the killed
    // session, so a result of 1 within 60 seconds proves the session has ended.
    if (other->SelectSQL("SELECT GET_LOCK(?, 60)", {lock})->ColumnAt(0).IntegerValue() != 1)
        throw std::runtime_error("the server did not end the session");
    // The lock is released so that no later test waiting on the same name finds it held.
    other->SelectSQL("SELECT RELEASE_LOCK(?)", {lock});
}

std::unique_ptr<PostgreSQLDatabase> postgreSQL() { return connected<PostgreSQLDatabase>("PG"); }
std::unique_ptr<MySQLCommunityServer> mySQL() { return connected<MySQLCommunityServer>("MYSQL"); }

}  // namespace TestServers
