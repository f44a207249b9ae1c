/*
 * Runs the MySQL database class against a live server from TestServers. The tests cover failed
 * connects and their retry, the type code and value of each column type, and prepared statements
 * that convert text by bind type. Others cover row sets that stay readable while other statements
 * run or after Close, procedure results, which key of a new row can be told without INSERT
 * RETURNING, and the server's code and message for refused inserts. SetUp runs before each fixture
 * test and drops the tables and the procedure that tests create, so their CREATE statements do not
 * fail on objects left by an earlier run.
 */
#include "platform/db/ColumnTypes.h"
#include "platform/db/DatabaseRow.h"
#include "platform/db/MySQLPreparedStatement.h"
#include "platform/Exceptions.h"
#include "tests/platform/MetadataChecks.h"
#include "tests/support/TestServers.h"

#include <errmsg.h>
#include <mysqld_error.h>

#include <gtest/gtest.h>

namespace {

// Returns the DatabaseException's error number, or 0 when the action throws nothing; other
// exceptions pass on to gtest.
int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseException& e) {
        return e.ErrorNumber();
    }
    return 0;
}

class MySQLDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = TestServers::mySQL();
        db->ExecuteSQL("DROP TABLE IF EXISTS kinds, readings, many");
        db->ExecuteSQL("DROP PROCEDURE IF EXISTS listing");
    }

    // A table of `count` rows, id and n both 1 to count.
    void createMany(int count) {
        db->ExecuteSQL("CREATE TABLE many (id INT PRIMARY KEY, n INT)");
        QStringList rows;
        // The one argument fills both %1 markers, so a count of 3 gives "(1, 1), (2, 2), (3, 3)",
        // all stored by a single INSERT.
        for (int i = 1; i <= count; ++i) rows << QStringLiteral("(%1, %1)").arg(i);
        db->ExecuteSQL("INSERT INTO many VALUES " + rows.join(", "));
    }

    std::unique_ptr<MySQLCommunityServer> db;
};

TEST_F(MySQLDatabaseTest, AFailedConnectLeavesNoConnectionAndCanBeRetried) {
    // In the same order as the three failures below, since the callback gets the failure's index.
    const int codes[] = {ER_ACCESS_DENIED_ERROR, ER_DBACCESS_DENIED_ERROR, CR_CONNECTION_ERROR};
    MySQLCommunityServer server;
    TestServers::ExpectFailedConnectsThenRetry(
        server, TestServers::settings("MYSQL"),
        {{"wrong password", [](ServerSettings& s) { s.password += "x"; }, "Access denied"},
         {"unknown database", [](ServerSettings& s) { s.database = "no_such_db"; }, "no_such_db"},
         {"closed port", [](ServerSettings& s) { s.port = 1; }, "127.0.0.1"}},
        [&](size_t i, const DatabaseException& e) { EXPECT_EQ(e.ErrorNumber(), codes[i]) << e.Message().toStdString(); });
}

TEST_F(MySQLDatabaseTest, ColumnsOfEachTypeReadAsTheirCodeAndValue) {
    const QByteArray bytes("\x00\x01\xfe\xff", 4);
    // Each case gives the column, its declared type, the bound value, the expected code and the
    // value read back. 9007199254740993 is 2^53 + 1, which a double cannot hold, so the value must
    // not pass through a double.
    const std::vector<ColumnTypeCase> cases = {
        {"tiny", "TINYINT", 1, ColumnTypes::SmallInteger, qint64(1)},
        {"whole", "INT", -8, ColumnTypes::Integer, qint64(-8)},
        {"big", "BIGINT", qint64(9007199254740993), ColumnTypes::Int64, qint64(9007199254740993)},
        {"ratio", "FLOAT", 0.25, ColumnTypes::Float, 0.25},
        {"amount", "DOUBLE", 12.75, ColumnTypes::Double, 12.75},
        {"price", "DECIMAL(10,2)", "12.5", ColumnTypes::Decimal, 12.5},
        {"code", "CHAR(3)", "ab", ColumnTypes::FixedText, "ab"},
        {"note", "TEXT", "ünï 🏃", ColumnTypes::Text, "ünï 🏃"},
        {"day", "DATE", "2026-01-02", ColumnTypes::Date, "2026-01-02"},
        {"at", "DATETIME", QDateTime(QDate(2026, 1, 2), QTime(8, 9, 10)), ColumnTypes::Timestamp,
         "2026-01-02 08:09:10"},
        {"span", "TIME", "08:09:10", ColumnTypes::Time, "08:09:10"},
        {"data", "BLOB", bytes, ColumnTypes::Blob, bytes},
        {"small", "VARBINARY(8)", bytes, ColumnTypes::Binary, bytes},
    };
    // Every column takes NULL by default, so this row is all NULL.
    ExpectColumnTypesRoundTrip(*db, cases, "INSERT INTO kinds () VALUES ()");
}

TEST_F(MySQLDatabaseTest, APreparedStatementConvertsEachValueByItsBindType) {
    db->ExecuteSQL("CREATE TABLE readings (id INT AUTO_INCREMENT PRIMARY KEY, kind TEXT, amount DOUBLE)");
    db->ExecuteSQL("INSERT INTO readings (kind, amount) VALUES ('Steps', 5), ('Laps', 30.5), ('Swim', 90)");
    struct Case {
        int code;
        const char* condition;
        QVariant value;  // as the search field's text gives it
        const char* found;
    };
    // Each value is text, and the bind type decides its conversion: "3.9" bound as an integer
    // finds id 3, and "st%" as text finds Steps through the LIKE.
    const Case cases[] = {
        {MySQLPreparedStatement::MYSQL_TEXT_BIND, "LOWER(kind) LIKE LOWER(?)", "st%", "Steps"},
        {MySQLPreparedStatement::MYSQL_SMALLINT_BIND, "id = ?", "2", "Laps"},
        {MySQLPreparedStatement::MYSQL_INTEGER_BIND, "id = ?", "3.9", "Swim"},  // the whole part
        {MySQLPreparedStatement::MYSQL_INT64_BIND, "id = ?", "1", "Steps"},
        {MySQLPreparedStatement::MYSQL_FLOAT_BIND, "amount = ?", "90", "Swim"},
        {MySQLPreparedStatement::MYSQL_DOUBLE_BIND, "amount = ?", "30.5", "Laps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition + std::string(" code ") + std::to_string(c.code));
        auto statement = db->Prepare(QStringLiteral("SELECT kind FROM readings WHERE %1").arg(c.condition));
        // The MYSQL_*_BIND codes below apply only to this statement class.
        ASSERT_NE(dynamic_cast<MySQLPreparedStatement*>(statement.get()), nullptr);
        statement->BindType(0, c.code);
        statement->Bind(0, c.value);
        auto rows = statement->SelectSQL();
        // Exactly one row must match each condition.
        ASSERT_FALSE(rows->AfterLastRow());
        EXPECT_EQ(rows->ColumnAt(0).StringValue(), c.found);
        rows->MoveToNextRow();
        EXPECT_TRUE(rows->AfterLastRow());
    }
    // Both errors come from Prepare itself, before anything is bound or run.
    EXPECT_EQ(errorOf([&] { db->Prepare("SELECT * FROM nosuchtable WHERE id = ?"); }), ER_NO_SUCH_TABLE);
    EXPECT_EQ(errorOf([&] { db->Prepare("SELEC nonsense"); }), ER_PARSE_ERROR);
    // Too few or too many values is refused before the statement runs.
    EXPECT_EQ(errorOf([&] { db->SelectSQL("SELECT ? + ?", {1}); }), CR_PARAMS_NOT_BOUND);
    EXPECT_EQ(errorOf([&] { db->ExecuteSQL("DELETE FROM readings WHERE id = ?", {1, 2}); }), CR_PARAMS_NOT_BOUND);
    // Still 3 rows, so the DELETE given two values removed nothing.
    EXPECT_EQ(db->SelectSQL("SELECT COUNT(*) FROM readings")->ColumnAt(0).IntegerValue(), 3);
}

TEST_F(MySQLDatabaseTest, TheConnectionServesOtherStatementsWhileARowSetIsOpen) {
    // More rows than one fetch from the server brings.
    createMany(150);
    // The count of all 150 rows is known before any row is read.
    auto rows = db->SelectSQL("SELECT id, n FROM many ORDER BY id");
    EXPECT_EQ(rows->RowCount(), 150);
    int seen = 0;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        ++seen;
        ASSERT_EQ(rows->Column("id").IntegerValue(), seen);
        // True at seen = 1, 51 and 101, which updates ids 2, 52 and 102, each a row not read yet;
        // these three give the count of 3 at the end.
        if (seen % 50 == 1) {
            db->ExecuteSQL("UPDATE many SET n = n + 1000 WHERE id = ?", {seen + 1});
            EXPECT_EQ(db->SelectSQL("SELECT COUNT(*) FROM many")->ColumnAt(0).IntegerValue(), 150);
        }
    }
    EXPECT_EQ(seen, 150);
    EXPECT_EQ(db->SelectSQL("SELECT COUNT(*) FROM many WHERE n > 1000")->ColumnAt(0).IntegerValue(), 3);

}

TEST_F(MySQLDatabaseTest, TheRowsOfAProcedureAreReadAtOnceAndLeaveTheConnectionFree) {
    // The server opens no cursor for a CALL, and a CALL ends with one more result than its rows.
    createMany(3);
    db->ExecuteSQL("CREATE PROCEDURE listing(above INT) SELECT id FROM many WHERE id > above ORDER BY id");
    // With above = 1 the procedure returns ids 2 and 3.
    auto rows = db->SelectSQL("CALL listing(?)", {1});
    // This update runs before any row is read, so the connection must already be free.
    db->ExecuteSQL("UPDATE many SET n = 0 WHERE id = 3");
    EXPECT_EQ(rows->RowCount(), 2);
    QList<qint64> ids;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) ids << rows->ColumnAt(0).IntegerValue();
    EXPECT_EQ(ids, (QList<qint64>{2, 3}));
    // With above = 9 no row qualifies, and the set starts after its last row.
    EXPECT_TRUE(db->SelectSQL("CALL listing(?)", {9})->AfterLastRow());
    EXPECT_EQ(db->SelectSQL("SELECT n FROM many WHERE id = 3")->ColumnAt(0).IntegerValue(), 0);
}

TEST_F(MySQLDatabaseTest, ARowSetOutlivesTheCloseOfItsDatabase) {
    createMany(100);
    auto rows = db->SelectSQL("SELECT id FROM many ORDER BY id");
    // Closed before any row is read, yet all 100 rows still come out below.
    db->Close();
    EXPECT_FALSE(db->IsConnected());
    qint64 last = 0;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) last = rows->ColumnAt(0).IntegerValue();
    EXPECT_EQ(last, 100);
    // The database connects again on its next use.
    EXPECT_EQ(db->SelectSQL("SELECT COUNT(*) FROM many")->ColumnAt(0).IntegerValue(), 100);
}

// A server that takes no INSERT ... RETURNING (MySQL, MariaDB before 10.5) tells a new row's key
// only when it knows it: each key column given by the row, or the one that the insert's
// AUTO_INCREMENT value went to; never an AUTO_INCREMENT value of another column.
TEST_F(MySQLDatabaseTest, AServerWithoutInsertReturningTellsOnlyAKeyItKnows) {
    class WithoutReturning : public MySQLCommunityServer {
        // Makes this server take the path for servers that have no INSERT ... RETURNING.
        bool insertReturns() override { return false; }
    } server;
    TestServers::configure(server, TestServers::settings("MYSQL"));
    server.ExecuteSQL("DROP TABLE IF EXISTS counted, pairs, coded, drawn");
    server.ExecuteSQL("CREATE TABLE counted (id INT AUTO_INCREMENT PRIMARY KEY, kind TEXT)");
    server.ExecuteSQL("INSERT INTO counted (kind) VALUES ('first'), ('second')");
    server.ExecuteSQL("CREATE TABLE pairs (a INT NOT NULL, b VARCHAR(10) NOT NULL, PRIMARY KEY (a, b))");
    server.ExecuteSQL("CREATE TABLE coded (code VARCHAR(10) PRIMARY KEY DEFAULT 'x', n INT AUTO_INCREMENT UNIQUE, kind TEXT)");
    server.ExecuteSQL("CREATE OR REPLACE SEQUENCE drawn_key START WITH 50");
    server.ExecuteSQL("CREATE TABLE drawn (id INT PRIMARY KEY DEFAULT (NEXT VALUE FOR drawn_key), kind TEXT)");
    const struct {
        const char* table;
        QVariantList given;  // kind, or a and b
        QStringList key;
        std::optional<QVariantList> told;
    } cases[] = {
        {"counted", {"third"}, {"id"}, QVariantList{3}},
        {"pairs", {7, "x"}, {"a", "b"}, QVariantList{7, "x"}},
        {"coded", {"fifth"}, {"code"}, std::nullopt},
        {"drawn", {"fourth"}, {"id"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        DatabaseRow row;
        // One value fills kind; two fill a and b.
        if (c.given.size() == 1) row.Column("kind").setValue(c.given[0]);
        if (c.given.size() == 2) {
            row.Column("a").setValue(c.given[0]);
            row.Column("b").setValue(c.given[1]);
        }
        EXPECT_EQ(server.AddRowReturning(c.table, row, c.key), c.told);
        // Every insert is stored, even when no key is told: counted holds its two earlier rows
        // plus one.
        EXPECT_EQ(server.SelectSQL(QString("SELECT COUNT(*) FROM ") + c.table)->ColumnAt(0).IntegerValue(),
                  c.table == QString("counted") ? 3 : 1);
    }
    server.ExecuteSQL("DROP TABLE counted, pairs, coded, drawn");
    server.ExecuteSQL("DROP SEQUENCE drawn_key");
}

// An insert the server refuses says the server's code and reason, whether or not it reads the new key back.
TEST_F(MySQLDatabaseTest, ARefusedInsertTellsTheServersCodeAndReasonWithOrWithoutItsKey) {
    // SetUp does not drop this table.
    db->ExecuteSQL("DROP TABLE IF EXISTS refusing");
    db->ExecuteSQL("CREATE TABLE refusing (id INT AUTO_INCREMENT PRIMARY KEY, code VARCHAR(3) NOT NULL UNIQUE, "
                   "n INT CHECK (n > 0))");
    // This row makes the "duplicate" case collide on code 'a'.
    db->ExecuteSQL("INSERT INTO refusing (code, n) VALUES ('a', 1)");
    const struct {
        const char* what;
        QVariantList codeAndN;
        int error;
        const char* reason;
    } cases[] = {
        {"duplicate", {"a", 2}, ER_DUP_ENTRY, "Duplicate entry 'a' for key 'code'"},
        {"check", {"b", -1}, ER_CONSTRAINT_FAILED, "CONSTRAINT `refusing.n` failed for `vantrel_test`.`refusing`"},
        {"null", {QVariant(), 2}, ER_BAD_NULL_ERROR, "Column 'code' cannot be null"},
        {"too long", {"abcd", 2}, ER_DATA_TOO_LONG, "Data too long for column 'code' at row 1"},
    };
    for (const auto& c : cases) {
        // Each refusal is tried through both AddRow and AddRowReturning.
        for (const bool returning : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (returning ? " with its key" : " alone"));
            DatabaseRow row;
            row.Column("code").setValue(c.codeAndN[0]);
            row.Column("n").setValue(c.codeAndN[1]);
            try {
                if (returning)
                    db->AddRowReturning("refusing", row, {"id"});
                else
                    db->AddRow("refusing", row);
                ADD_FAILURE() << "stored";
            } catch (const DatabaseException& e) {
                EXPECT_EQ(e.ErrorNumber(), c.error);
                EXPECT_EQ(e.Message().toStdString(), c.reason);
            }
        }
    }
    // None of the eight attempts stored a row.
    EXPECT_EQ(db->SelectSQL("SELECT COUNT(*) FROM refusing")->ColumnAt(0).IntegerValue(), 1);
    db->ExecuteSQL("DROP TABLE refusing");
}

}  // namespace
