// A server session ended from another connection: the statement that finds it gone says so in
// words, and the next one runs on a new connection with the same settings and the session's own
// settings set again; a transaction that went with the session is never committed on a new one.
#include "platform/db/ServerDatabase.h"
#include "platform/Exceptions.h"
#include "tests/support/TestServers.h"

#include <gtest/gtest.h>

namespace {

struct Engine {
    const char* name;
    std::function<std::unique_ptr<ServerDatabase>()> connect;
    // A session setting and the statement that reads it.
    QString set;
    QString show;
    // The same setting changed within a transaction that is rolled back: PostgreSQL undoes it then,
    // MariaDB keeps it.
    QString setInTransaction;
};

class LostServerSessionTest : public ::testing::TestWithParam<Engine> {
protected:
    QString setting() { return database->SelectSQL(GetParam().show)->ColumnAt(0).StringValue(); }

    // Runs `statement`, expecting the loss in words.
    void expectLost(const std::function<void()>& statement) {
        try {
            statement();
            ADD_FAILURE() << "ran on a session that was ended";
        } catch (const ServerConnectionLost& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The connection to the server %1:%2 was lost (")
                                                   .arg(database->Host())
                                                   .arg(database->Port())))
                << e.Message().toStdString();
        }
    }

    std::unique_ptr<ServerDatabase> database = GetParam().connect();
};

TEST_P(LostServerSessionTest, TheNextStatementRunsOnANewSessionWithTheSessionsSettings) {
    const QString before = setting();
    database->ExecuteSQL(GetParam().set);
    database->BeginTransaction();
    database->ExecuteSQL(GetParam().setInTransaction);
    database->RollbackTransaction();
    const QString held = setting();
    ASSERT_NE(held, before);

    TestServers::endSession(*database);
    expectLost([&] { database->SelectSQL("SELECT 1"); });
    EXPECT_FALSE(database->IsConnected());
    EXPECT_EQ(setting(), held);
    EXPECT_TRUE(database->IsConnected());

    // Once closed, a session's settings are its own: the next one starts without them.
    database->Close();
    database->Connect();
    EXPECT_EQ(setting(), before);
}

TEST_P(LostServerSessionTest, ATransactionThatWentWithTheSessionIsNeverCommittedOnANewOne) {
    database->ExecuteSQL("CREATE TEMPORARY TABLE kept (n INTEGER)");
    database->BeginTransaction();
    database->ExecuteSQL("INSERT INTO kept VALUES (1)");
    TestServers::endSession(*database);
    expectLost([&] { database->ExecuteSQL("INSERT INTO kept VALUES (2)"); });
    expectLost([&] { database->CommitTransaction(); });
    // A rollback has nothing left to undo, and asks no new session for it.
    database->RollbackTransaction();
    EXPECT_FALSE(database->IsConnected());
    EXPECT_EQ(database->SelectSQL("SELECT 1")->ColumnAt(0).IntegerValue(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, LostServerSessionTest,
    ::testing::Values(Engine{"PostgreSQL", [] { return std::unique_ptr<ServerDatabase>(TestServers::postgreSQL()); },
                             "SET lock_timeout = '61s'", "SHOW lock_timeout", "SET lock_timeout = '62s'"},
                      Engine{"MySQL", [] { return std::unique_ptr<ServerDatabase>(TestServers::mySQL()); },
                             "SET SESSION sql_mode = 'STRICT_ALL_TABLES'", "SELECT @@SESSION.sql_mode",
                             "SET SESSION sql_mode = 'STRICT_TRANS_TABLES'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
