/*
 * Runs the PostgreSQL database class against the test server from TestServers. Each test drops the
 * fitness schema and the tracking, kinds and readings tables before it starts, so one test's
 * leftovers never reach the next. Failures are checked by the SQLSTATE that
 * PostgreSQLHandles::sqlState recovers from the exception's error number, which sqlStateOf
 * collects from an action. The tests cover failed connects, schema-qualified names, lastval,
 * column type codes, text binds, aborted commits and NUL characters in text.
 */
#include "platform/db/ColumnTypes.h"
#include "platform/db/PostgreSQLPreparedStatement.h"
#include "platform/Exceptions.h"
#include "tests/platform/MetadataChecks.h"
#include "tests/support/TestServers.h"

#include <gtest/gtest.h>

namespace {

// Returns the five-character SQLSTATE of the DatabaseException the action throws, or "no error" if
// it throws nothing; other exception types pass through.
QString sqlStateOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseException& e) {
        return PostgreSQLHandles::sqlState(e.ErrorNumber());
    }
    return "no error";
}

class PostgreSQLDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = TestServers::postgreSQL();
        // CASCADE drops the schema together with every table in it.
        db->ExecuteSQL("DROP SCHEMA IF EXISTS fitness CASCADE");
        db->ExecuteSQL("DROP TABLE IF EXISTS tracking, kinds, readings");
    }

    std::unique_ptr<PostgreSQLDatabase> db;
};

TEST_F(PostgreSQLDatabaseTest, AFailedConnectLeavesNoConnectionAndCanBeRetried) {
    PostgreSQLDatabase server;
    // Each case breaks the settings in one way and expects its message; every failure must carry
    // SQLSTATE 08001, and the same object must then connect once the settings are right.
    TestServers::ExpectFailedConnectsThenRetry(
        server, TestServers::settings("PG"),
        {{"wrong password", [](ServerSettings& s) { s.password += "x"; }, "password authentication failed"},
         {"unknown database", [](ServerSettings& s) { s.database = "no_such_db"; }, "\"no_such_db\" does not exist"},
         {"closed port", [](ServerSettings& s) { s.port = 1; }, "Connection refused"}},
        [](size_t, const DatabaseException& e) { EXPECT_EQ(PostgreSQLHandles::sqlState(e.ErrorNumber()), "08001"); });
}

TEST_F(PostgreSQLDatabaseTest, ASchemaPrefixNamesTheTableAndTheSearchPathFindsItWithout) {
    db->ExecuteSQL("CREATE SCHEMA fitness");
    db->ExecuteSQL("CREATE TABLE fitness.tracking (id SERIAL PRIMARY KEY, activity TEXT)");
    db->ExecuteSQL("CREATE TABLE public.tracking (code TEXT)");  // same name, no key
    EXPECT_EQ(db->PrimaryKeyOf("fitness.tracking"), QStringList{"id"});
    // The unqualified name resolves through the search path to public.tracking, which has no key.
    EXPECT_EQ(db->PrimaryKeyOf("tracking"), QStringList());

    DatabaseRow row;
    row.Column("activity").setValue("Run");
    db->AddRow("fitness.tracking", row);
    // The first SERIAL value of the new table is 1.
    EXPECT_EQ(db->LastValue(), 1);

    db->ExecuteSQL("SET search_path TO fitness;");
    // With fitness now on the search path, the unqualified name finds the keyed table.
    EXPECT_EQ(db->PrimaryKeyOf("tracking"), QStringList{"id"});
    auto rows = db->SelectSQL("SELECT * FROM tracking WHERE id = $1", {1});
    rows->EditRow();
    rows->Column("activity").setValue("Swim");
    // The save goes to fitness.tracking, and the check below confirms public.tracking stayed
    // empty.
    rows->SaveRow();
    EXPECT_EQ(db->SelectSQL("SELECT activity FROM fitness.tracking")->ColumnAt(0).StringValue(), "Swim");
    EXPECT_TRUE(db->SelectSQL("SELECT * FROM public.tracking")->AfterLastRow());
}

TEST_F(PostgreSQLDatabaseTest, LastValueIsTheKeyOfTheLastSerialInsertOfThisSession) {
    auto fresh = TestServers::postgreSQL();
    // A session that has used no sequence yet gets 55000 from lastval.
    EXPECT_EQ(sqlStateOf([&] { fresh->LastValue(); }), "55000");  // no sequence used yet
    db->ExecuteSQL("CREATE TABLE tracking (id SERIAL PRIMARY KEY, activity TEXT)");
    db->ExecuteSQL("INSERT INTO tracking (activity) VALUES ($1), ($2)", {"a", "b"});
    // Two rows were inserted in one statement, so the last key is 2.
    EXPECT_EQ(db->LastValue(), 2);
    EXPECT_EQ(db->SelectSQL("SELECT lastval()")->ColumnAt(0).Value(), QVariant(qint64(2)));
}

TEST_F(PostgreSQLDatabaseTest, ColumnsOfEachTypeReadAsTheirCodeAndValue) {
    const QByteArray bytes("\x00\x01\xfe\xff\\x", 6);
    // 9007199254740993 is above 2^53, so it only survives if it is never held as a double; CHAR(3)
    // comes back padded to "ab "; and the NUMERIC "12.5" reads as 12.5.
    const std::vector<ColumnTypeCase> cases = {
        {"flag", "BOOLEAN", true, ColumnTypes::Boolean, true},
        {"small", "SMALLINT", 7, ColumnTypes::SmallInteger, qint64(7)},
        {"whole", "INTEGER", -8, ColumnTypes::Integer, qint64(-8)},
        {"big", "BIGINT", qint64(9007199254740993), ColumnTypes::Int64, qint64(9007199254740993)},
        {"ratio", "REAL", 0.25, ColumnTypes::Float, 0.25},
        {"amount", "DOUBLE PRECISION", 12.75, ColumnTypes::Double, 12.75},
        {"price", "NUMERIC(10,2)", "12.5", ColumnTypes::Decimal, 12.5},
        {"code", "CHAR(3)", "ab", ColumnTypes::FixedText, "ab "},
        {"note", "VARCHAR(10)", "ünï", ColumnTypes::Text, "ünï"},
        {"day", "DATE", "2026-01-02", ColumnTypes::Date, "2026-01-02"},
        {"at", "TIMESTAMP", QDateTime(QDate(2026, 1, 2), QTime(8, 9, 10)), ColumnTypes::Timestamp,
         "2026-01-02 08:09:10"},
        {"data", "BYTEA", bytes, ColumnTypes::Binary, bytes},
    };
    ExpectColumnTypesRoundTrip(*db, cases, "INSERT INTO kinds DEFAULT VALUES");
    auto rows = db->SelectSQL("SELECT * FROM kinds");
    // A TIMESTAMP with no zone is read as UTC.
    EXPECT_EQ(rows->Column("at").DateTimeValue(), QDateTime(QDate(2026, 1, 2), QTime(8, 9, 10), Qt::UTC));
    // A true BOOLEAN reads as the integer 1.
    EXPECT_EQ(rows->Column("flag").IntegerValue(), 1);
}

TEST_F(PostgreSQLDatabaseTest, APreparedStatementBindsEveryValueAsText) {
    db->ExecuteSQL("CREATE TABLE readings (id SERIAL PRIMARY KEY, kind TEXT, amount INTEGER)");
    db->ExecuteSQL("INSERT INTO readings (kind, amount) VALUES ('Steps', 5), ('Laps', 30), ('Swim', 90)");
    // The search the program builds for "10...50" over kind and amount.
    auto statement = db->Prepare("SELECT kind FROM readings WHERE LOWER(kind) LIKE LOWER($1) OR amount BETWEEN $2 AND $3");
    ASSERT_NE(dynamic_cast<PostgreSQLPreparedStatement*>(statement.get()), nullptr);
    // Each value is sent as text: amount 30 falls in 10..50, which matches Laps, and "st%" matches
    // Steps; Swim matches neither.
    const QVariant values[] = {"st%", 10, "50"};
    for (int position = 0; position < 3; ++position) {
        statement->BindType(position, PostgreSQLPreparedStatement::POSTGRESQL_TEXT_BIND);
        statement->Bind(position, values[position]);
    }
    QStringList found;
    for (auto rows = statement->SelectSQL(); !rows->AfterLastRow(); rows->MoveToNextRow())
        found << rows->ColumnAt(0).StringValue();
    // The query has no ORDER BY, so the names are sorted before they are compared.
    found.sort();
    EXPECT_EQ(found, (QStringList{"Laps", "Steps"}));

    // 42P01 is the undefined-table state and 42601 the syntax-error state, both raised at Prepare.
    EXPECT_EQ(sqlStateOf([&] { db->Prepare("SELECT * FROM nosuchtable WHERE id = $1"); }), "42P01");
    EXPECT_EQ(sqlStateOf([&] { db->Prepare("SELEC nonsense"); }), "42601");
}

TEST_F(PostgreSQLDatabaseTest, ACommitThatTheServerTurnedIntoARollbackIsAnError) {
    db->ExecuteSQL("CREATE TABLE readings (id SERIAL PRIMARY KEY, kind TEXT NOT NULL)");
    db->BeginTransaction();
    db->ExecuteSQL("INSERT INTO readings (kind) VALUES ('kept?')");
    // The NOT NULL violation leaves the transaction aborted.
    EXPECT_THROW(db->ExecuteSQL("INSERT INTO readings (kind) VALUES (NULL)"), DatabaseException);
    // The server turns the COMMIT into a rollback, and that is reported as 25P02.
    EXPECT_EQ(sqlStateOf([&] { db->CommitTransaction(); }), "25P02");
    // The transaction is over and nothing of it was stored.
    EXPECT_EQ(db->SelectSQL("SELECT COUNT(*) FROM readings")->ColumnAt(0).IntegerValue(), 0);
    // A new transaction can begin and commit, so the failed one left no transaction open.
    db->BeginTransaction();
    db->CommitTransaction();
}

TEST_F(PostgreSQLDatabaseTest, ATextHoldingNulIsRefusedWholeWhileBytesHoldAnyByte) {
    db->ExecuteSQL("CREATE TABLE readings (id SERIAL PRIMARY KEY, kind TEXT, picture BYTEA)");
    // 52 characters, with the NUL at index 50.
    const QString text = QString(50, 'x') + QChar(0) + "y";
    try {
        db->ExecuteSQL("INSERT INTO readings (kind) VALUES ($1)", {text});
        ADD_FAILURE() << "stored";
    } catch (const DatabaseException& e) {
        EXPECT_EQ(PostgreSQLHandles::sqlState(e.ErrorNumber()), "22021");
        // The message quotes only the first 40 characters of the text and then an ellipsis.
        EXPECT_EQ(e.Message(), "PostgreSQL cannot store a text that holds the character NUL (code 0): \"" +
                                   QString(40, 'x') + "\u2026\".");
    }
    // BYTEA keeps the embedded NUL byte.
    const QByteArray bytes("a\0b", 3);
    db->ExecuteSQL("INSERT INTO readings (picture) VALUES ($1)", {bytes});
    auto rows = db->SelectSQL("SELECT picture FROM readings");
    ASSERT_FALSE(rows->AfterLastRow());
    EXPECT_EQ(rows->ColumnAt(0).Value().toByteArray(), bytes);
    rows->MoveToNextRow();
    // A second row would mean the text insert had been stored.
    EXPECT_TRUE(rows->AfterLastRow()) << "the text was stored";
}

TEST(PostgreSQLErrorNumberTest, EverySqlStateSurvivesTheTripThroughAnErrorNumber) {
    // The list includes the success state 00000 and states with letters (25P02, XX000, ZZZZZ), and
    // each must come back unchanged.
    for (const char* state : {"00000", "08001", "23505", "25P02", "42P01", "XX000", "ZZZZZ"})
        EXPECT_EQ(PostgreSQLHandles::sqlState(PostgreSQLHandles::errorNumber(state)), state);
}

}  // namespace
