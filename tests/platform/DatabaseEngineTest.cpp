// The behaviours every database class shares, run on an SQLite file and on
// the PostgreSQL and MariaDB test servers alike.
#include "platform/db/ColumnTypes.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"
#include "tests/platform/MetadataChecks.h"
#include "tests/support/EmptyDatabaseFile.h"
#include "tests/support/TestServers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

enum class Engine { SQLite, PostgreSQL, MySQL };

// What differs between the engines: the SQL of a few column types, the error
// codes and the metadata each engine reports for the same table.
struct Dialect {
    Engine engine;
    const char* name;
    const char* autoKey;  // an integer key the database numbers itself
    const char* doubleType;
    const char* blobType;
    int missingTableError;
    int duplicateKeyError;
    bool keyNotNull;  // SQLite does not mark an INTEGER PRIMARY KEY NOT NULL
    int keyLength;    // MariaDB reports INT as int(11)
    int blobCode;
};

const Dialect dialects[] = {
    {Engine::SQLite, "SQLite", "INTEGER PRIMARY KEY", "REAL", "BLOB", SQLITE_ERROR, SQLITE_CONSTRAINT_PRIMARYKEY,
     false, 0, ColumnTypes::Blob},
    {Engine::PostgreSQL, "PostgreSQL", "SERIAL PRIMARY KEY", "DOUBLE PRECISION", "BYTEA",
     PostgreSQLHandles::errorNumber("42P01"), PostgreSQLHandles::errorNumber("23505"), true, 0, ColumnTypes::Binary},
    {Engine::MySQL, "MySQL", "INT AUTO_INCREMENT PRIMARY KEY", "DOUBLE", "LONGBLOB", 1146, 1062, true, 11,
     ColumnTypes::Blob},
};

void PrintTo(const Dialect& dialect, std::ostream* out) { *out << dialect.name; }

class DatabaseEngineTest : public ::testing::TestWithParam<Dialect> {
protected:
    void SetUp() override {
        if (engine() == Engine::SQLite) {
            // Each SQLite run gets a fresh database file in its own temporary folder, and it must
            // exist before connect() opens it; the servers keep their tables between runs, hence
            // the drops below.
            file = emptyDatabaseFile(folder, "engine.sqlite");
        }
        db = connect();
        // Every table any test creates is dropped first, so each test starts from the same state;
        // "log entry" holds a blank and so goes through QuoteIdentifier.
        for (const char* table : {"readings", "pairs", "loose", "uniq", "log entry"})
            db->ExecuteSQL("DROP TABLE IF EXISTS " + db->QuoteIdentifier(table));
        // The key, double and blob types come from the dialect, so the same statement creates an
        // equal table on each engine.
        db->ExecuteSQL(QStringLiteral("CREATE TABLE readings (id %1, taken TEXT, amount %2, "
                                      "kind VARCHAR(40) NOT NULL DEFAULT '', photo %3)")
                           .arg(GetParam().autoKey, GetParam().doubleType, GetParam().blobType));
        const QString insert = marks("INSERT INTO readings (taken, amount, kind) VALUES (?, ?, ?)");
        // These two rows get keys 1 and 2, which the tests rely on: two rows counted, and 3 as the
        // next key.
        db->ExecuteSQL(insert, {"2026-01-02 08:00:00", 12.5, "Steps"});
        // An empty QVariant binds NULL for taken, and amount is bound as an integer into the
        // double column.
        db->ExecuteSQL(insert, {QVariant(), 3, "Laps"});
    }

    Engine engine() const { return GetParam().engine; }

    // Another connection to the same database.
    std::unique_ptr<Database> connect() const {
        // Each call opens a new connection; for SQLite it is to the same file, so a second
        // connection sees what the first has committed.
        switch (engine()) {
        case Engine::SQLite: return std::make_unique<SQLiteDatabase>(file);
        case Engine::PostgreSQL: return TestServers::postgreSQL();
        case Engine::MySQL: return TestServers::mySQL();
        }
        // Not reached while the switch names every enumerator; it only gives the function a return
        // on every path.
        return nullptr;
    }

    // The statement with its "?" marks written as this engine's placeholders.
    QString marks(QString sql) const {
        // Only PostgreSQL needs numbered placeholders; the other engines take "?" as written.
        if (engine() != Engine::PostgreSQL) return sql;
        int n = 0;
        // Each "?" becomes the next number in turn: "VALUES (?, ?, ?)" becomes "VALUES ($1, $2,
        // $3)". The search goes on from the "$" just written, which is no "?", so no mark is
        // skipped.
        for (qsizetype at = sql.indexOf('?'); at >= 0; at = sql.indexOf('?', at))
            sql.replace(at, 1, QStringLiteral("$%1").arg(++n));
        return sql;
    }

    qint64 lastKey() const {
        switch (engine()) {
        // The engines report the generated key through different methods, so the cast must match
        // the class connect() made for this engine.
        case Engine::SQLite: return static_cast<SQLiteDatabase&>(*db).LastRowID();
        case Engine::PostgreSQL: return static_cast<PostgreSQLDatabase&>(*db).LastValue();
        case Engine::MySQL: return static_cast<MySQLCommunityServer&>(*db).LastInsertedRowID();
        }
        return 0;
    }

    // It is static and takes the connection as an argument, so the tests can count through a
    // second connection as well as through db.
    static qint64 count(Database& database) {
        return database.SelectSQL("SELECT COUNT(*) FROM readings")->ColumnAt(0).IntegerValue();
    }

    // The folder is declared before db, so db, and with it the SQLite connection, is destroyed
    // before the folder holding its file is removed.
    QTemporaryDir folder;
    QString file;
    std::unique_ptr<Database> db;
};

// It adds a failure if the action throws nothing. An empty inMessage matches any message, but the
// message itself must never be empty; any other exception type is left to fail the test.
void expectDatabaseError(const std::function<void()>& action, int code, const QString& inMessage) {
    try {
        action();
        ADD_FAILURE() << "no DatabaseException";
    } catch (const DatabaseException& e) {
        EXPECT_EQ(e.ErrorNumber(), code) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(inMessage)) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().isEmpty());
    }
}

TEST_P(DatabaseEngineTest, BoundValuesComeBackAsTheyWereStored) {
    // Text beyond Latin-1 with an emoji, and a string that would end the statement if it were
    // pasted into the SQL; both must come back unchanged through bound values.
    const QString text = QStringLiteral("Läufe – 5 km 🏃 «Ωμέγα»");
    const QString lookslikeSql = "x'); DROP TABLE readings; --";
    const QString insert = marks("INSERT INTO readings (taken, amount, kind) VALUES (?, ?, ?)");
    db->ExecuteSQL(insert, {QVariant(), -3.5, text});
    db->ExecuteSQL(insert, {"2026-05-06 07:08:09", 0, lookslikeSql});

    auto rows = db->SelectSQL(marks("SELECT id, taken, amount, kind FROM readings WHERE kind = ? OR kind = ? ORDER BY id"),
                              {text, lookslikeSql});
    ASSERT_FALSE(rows->AfterLastRow());
    // The column is asked for as "ID" but selected as "id", so the lookup must not depend on case;
    // the first of the two new rows gets key 3.
    EXPECT_EQ(rows->Column("ID").Value(), QVariant(qint64(3)));  // an integer key compares equal to a qint64
    EXPECT_TRUE(rows->Column("taken").IsNull());
    EXPECT_FALSE(rows->Column("taken").Value().isValid());
    // A NULL reads as an invalid QVariant and as an empty string.
    EXPECT_EQ(rows->Column("taken").StringValue(), "");
    EXPECT_DOUBLE_EQ(rows->Column("amount").DoubleValue(), -3.5);
    // Read as an integer, -3.5 is expected as -3.
    EXPECT_EQ(rows->Column("amount").IntegerValue(), -3);
    EXPECT_EQ(rows->Column("kind").StringValue(), text);
    rows->MoveToNextRow();
    EXPECT_EQ(rows->Column("kind").StringValue(), lookslikeSql);
    // The stored text "2026-05-06 07:08:09" is expected back as a UTC date and time.
    EXPECT_EQ(rows->Column("taken").DateTimeValue(), QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9), Qt::UTC));
    rows->MoveToNextRow();
    EXPECT_TRUE(rows->AfterLastRow());
    // The two rows from SetUp plus the two inserted here.
    EXPECT_EQ(count(*db), 4);

    // A NULL bound in a comparison matches nothing, it is not the text "NULL" or 0.
    EXPECT_TRUE(db->SelectSQL(marks("SELECT id FROM readings WHERE kind = ?"), {QVariant()})->AfterLastRow());
}

TEST_P(DatabaseEngineTest, AddRowStoresTheNamedColumnsAndTellsTheNewKey) {
    // The length is given because the bytes begin with a zero byte; there are 11 of them, with
    // quotes, a backslash and bytes above 0x7f among them.
    const QByteArray bytes("\x00\xff\x10'\"\\\x80 end", 11);
    DatabaseRow row;
    row.Column("taken").setValue("2026-03-04 10:11:12");
    row.Column("amount").setValue(7.25);
    row.Column("kind").setValue("Swim");
    row.Column("photo").setValue(bytes);
    db->AddRow("readings", row);
    const qint64 key = lastKey();
    // AddRow names no id, so the database numbers it: 3, after the two rows from SetUp.
    EXPECT_EQ(key, 3);

    auto rows = db->SelectSQL(marks("SELECT * FROM readings WHERE id = ?"), {key});
    ASSERT_FALSE(rows->AfterLastRow());
    EXPECT_EQ(rows->Column("kind").StringValue(), "Swim");
    EXPECT_DOUBLE_EQ(rows->Column("amount").DoubleValue(), 7.25);
    EXPECT_EQ(rows->Column("photo").Value(), QVariant(bytes));

    DatabaseRow another;
    another.Column("kind").setValue("Row");
    // A row naming a single column is still added, with the next key, 4.
    db->AddRow("readings", another);
    EXPECT_EQ(lastKey(), 4);
}

// The key comes from the insert itself, inside the transaction that stores it: every column of it.
TEST_P(DatabaseEngineTest, AddRowReturningGivesTheKeyItsInsertStored) {
    // SetUp drops pairs, so each test that uses it creates it again.
    db->ExecuteSQL("CREATE TABLE pairs (a INTEGER NOT NULL, b VARCHAR(10) NOT NULL, note TEXT, PRIMARY KEY (a, b))");
    db->BeginTransaction();
    DatabaseRow reading;
    reading.Column("kind").setValue("Swim");
    EXPECT_EQ(db->AddRowReturning("readings", reading, {"id"}), QVariantList{3});
    DatabaseRow pair;
    pair.Column("b").setValue("x");
    pair.Column("a").setValue(7);
    pair.Column("note").setValue("first");
    // The values follow the order of the requested columns, not the order in which they were set
    // on the row.
    EXPECT_EQ(db->AddRowReturning("pairs", pair, {"a", "b"}), (QVariantList{7, "x"}));
    // A table without a key: the row is added, and there is no key to give.
    DatabaseRow keyless;
    keyless.Column("kind").setValue("Row");
    EXPECT_EQ(db->AddRowReturning("readings", keyless, {}), std::nullopt);
    // A row that names no column: every column takes its default.
    DatabaseRow defaults;
    // Key 5, because the keyless row above took 4.
    EXPECT_EQ(db->AddRowReturning("readings", defaults, {"id"}), QVariantList{5});
    db->CommitTransaction();

    // A new connection sees the rows only because the transaction was committed.
    auto other = connect();
    EXPECT_EQ(other->SelectSQL("SELECT kind FROM readings WHERE id = 3")->ColumnAt(0).StringValue(), "Swim");
    EXPECT_EQ(other->SelectSQL("SELECT note FROM pairs WHERE a = 7")->ColumnAt(0).StringValue(), "first");
    // kind was never set on this row, so it holds its DEFAULT ''.
    EXPECT_EQ(other->SelectSQL("SELECT kind FROM readings WHERE id = 5")->ColumnAt(0).StringValue(), "");
    EXPECT_EQ(count(*other), 5);
}

TEST_P(DatabaseEngineTest, AnEditedRowIsSavedWhileTheCursorMovesOn) {
    // The program's order: edit mode, transaction, save, commit, read the row again.
    auto rows = db->SelectSQL("SELECT * FROM readings ORDER BY id");
    rows->EditRow();
    db->BeginTransaction();
    rows->Column("kind").setValue("Lengths");
    rows->Column("amount").setValue(QVariant());
    rows->SaveRow();
    db->CommitTransaction();
    // After the save the cursor shows the edited values, and it then moves on to the second row.
    EXPECT_EQ(rows->Column("kind").StringValue(), "Lengths");
    EXPECT_TRUE(rows->Column("amount").IsNull());
    rows->MoveToNextRow();
    ASSERT_FALSE(rows->AfterLastRow());
    EXPECT_EQ(rows->Column("kind").StringValue(), "Laps");
    rows->MoveToNextRow();
    EXPECT_TRUE(rows->AfterLastRow());

    auto other = connect();
    auto saved = other->SelectSQL("SELECT kind, amount FROM readings ORDER BY id");
    EXPECT_EQ(saved->Column("kind").StringValue(), "Lengths");
    EXPECT_TRUE(saved->Column("amount").IsNull());
    saved->MoveToNextRow();
    EXPECT_EQ(saved->Column("kind").StringValue(), "Laps");
}

// A row is named by every column of its key: rows sharing the first are not touched.
TEST_P(DatabaseEngineTest, ARowOfAKeyOfTwoColumnsIsSavedToItAlone) {
    db->ExecuteSQL("CREATE TABLE pairs (a INTEGER NOT NULL, b VARCHAR(10) NOT NULL, note TEXT, PRIMARY KEY (a, b))");
    db->ExecuteSQL("INSERT INTO pairs VALUES (1, 'x', 'first'), (1, 'y', 'second')");
    // Only the row (1, 'y') is selected; the check below shows that (1, 'x'), which shares a, was
    // left as it was.
    auto rows = db->SelectSQL("SELECT * FROM pairs WHERE b = 'y'");
    rows->EditRow();
    rows->Column("note").setValue("changed");
    rows->SaveRow();
    auto saved = connect()->SelectSQL("SELECT note FROM pairs ORDER BY b");
    EXPECT_EQ(saved->ColumnAt(0).StringValue(), "first");
    saved->MoveToNextRow();
    EXPECT_EQ(saved->ColumnAt(0).StringValue(), "changed");

    // Without every column of the key there is no row to name.
    auto partly = db->SelectSQL("SELECT a, note FROM pairs WHERE b = 'x'");
    partly->EditRow();
    partly->Column("note").setValue("not saved");
    EXPECT_THROW(partly->SaveRow(), DatabaseException);
}

TEST_P(DatabaseEngineTest, OnlyTheRowsOfOneTableWithItsKeyCanBeSaved) {
    // Neither result can name a single row of the table: the first lacks the key, and in the
    // second kind is a computed value.
    for (const char* query : {"SELECT kind FROM readings WHERE id = 1",  // key not selected
                              "SELECT id, UPPER(kind) AS kind FROM readings WHERE id = 1"}) {
        SCOPED_TRACE(query);
        auto rows = db->SelectSQL(query);
        rows->EditRow();
        rows->Column("kind").setValue("Changed");
        EXPECT_THROW(rows->SaveRow(), DatabaseException);
    }
    // Every failed save leaves the stored value as SetUp wrote it.
    EXPECT_EQ(db->SelectSQL("SELECT kind FROM readings WHERE id = 1")->ColumnAt(0).StringValue(), "Steps");
}

TEST_P(DatabaseEngineTest, OnlyACommittedTransactionIsSeenByAnotherConnection) {
    auto other = connect();
    db->BeginTransaction();
    db->ExecuteSQL("DELETE FROM readings");
    // The uncommitted delete is not seen by the other connection, which still counts the two rows.
    EXPECT_EQ(count(*other), 2);
    db->RollbackTransaction();
    EXPECT_EQ(count(*db), 2);

    db->BeginTransaction();
    db->ExecuteSQL("DELETE FROM readings WHERE id = 1");
    EXPECT_EQ(count(*other), 2);
    db->CommitTransaction();
    // Once the transaction is committed the other connection sees the delete and counts the one
    // row left.
    EXPECT_EQ(count(*other), 1);
}

TEST_P(DatabaseEngineTest, TableColumnsDescribesEachColumn) {
    const Dialect& d = GetParam();
    // The key's not-null flag and length come from the dialect, since the engines report them
    // differently; kind carries its VARCHAR(40) NOT NULL.
    const std::vector<ExpectedColumn> expected = {{"id", ColumnTypes::Integer, true, d.keyNotNull, d.keyLength},
                                 {"taken", ColumnTypes::Text, false, false, 0},
                                 {"amount", ColumnTypes::Double, false, false, 0},
                                 {"kind", ColumnTypes::Text, false, true, 40},
                                 {"photo", d.blobCode, false, false, 0}};
    EXPECT_EQ(db->TableColumns("readings")->ColumnCount(), engine() == Engine::SQLite ? 6 : 5);  // only SQLite adds cid
    ExpectTableColumns(*db, "readings", expected);
    // A table that does not exist gives an empty description, not an error.
    EXPECT_TRUE(db->TableColumns("absent")->AfterLastRow());
}

TEST_P(DatabaseEngineTest, ThePrimaryKeyIsEveryColumnOfIt) {
    struct Case {
        const char* table;
        const char* create;
        QStringList primaries;
    };
    const Case cases[] = {
        {"readings", nullptr, {"id"}},
        {"pairs", "CREATE TABLE pairs (a INTEGER NOT NULL, b INTEGER NOT NULL, PRIMARY KEY (a, b))", {"a", "b"}},
        {"loose", "CREATE TABLE loose (a TEXT)", {}},
        // MariaDB calls such a column PRI in COLUMN_KEY; it is no primary key.
        {"uniq", "CREATE TABLE uniq (code VARCHAR(10) NOT NULL UNIQUE, note TEXT)", {}},
        {"absent", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // A null create means the table comes from SetUp (readings) or is never made (absent).
        if (c.create) db->ExecuteSQL(c.create);
        // PrimaryKeyOf and the IsPrimary flags of TableColumns must give the same key columns in
        // the same order, and an empty list for a table without a key or one that is missing.
        EXPECT_EQ(db->PrimaryKeyOf(c.table), c.primaries);
        QStringList primaries;
        for (auto columns = db->TableColumns(c.table); !columns->AfterLastRow(); columns->MoveToNextRow())
            if (columns->Column("IsPrimary").Value().toBool())
                primaries << columns->Column("ColumnName").StringValue();
        EXPECT_EQ(primaries, c.primaries);
    }
}

TEST_P(DatabaseEngineTest, ResultColumnTypesAgreeWithTableColumns) {
    // Change detection reads RowSet.ColumnType, the search reads FieldType: the codes must be the same.
    ExpectResultTypesAgreeWithTableColumns(*db, "readings");
}

TEST_P(DatabaseEngineTest, NamesThatNeedQuotingWorkForAddAndSave) {
    const QString table = "log entry", column = "order";  // a blank, a reserved word
    // The table is quoted with QuoteIdentifier and the column with QuoteColumn; unquoted, the
    // blank and the reserved word would break the statement.
    db->ExecuteSQL(QStringLiteral("CREATE TABLE %1 (id %2, %3 VARCHAR(20))")
                       .arg(db->QuoteIdentifier(table), GetParam().autoKey, db->QuoteColumn(column)));
    DatabaseRow row;
    row.Column(column).setValue("first");
    db->AddRow(table, row);
    // PrimaryKeyOf is given the table's name unquoted, as AddRow is.
    EXPECT_EQ(db->PrimaryKeyOf(table), QStringList{"id"});

    auto rows = db->SelectSQL("SELECT * FROM " + db->QuoteIdentifier(table));
    rows->EditRow();
    rows->Column(column).setValue("second");
    // SaveRow builds its own statement from the table and column names, so it must quote them.
    rows->SaveRow();
    auto saved = db->SelectSQL(QStringLiteral("SELECT %1 FROM %2").arg(db->QuoteColumn(column), db->QuoteIdentifier(table)));
    EXPECT_EQ(saved->ColumnAt(0).StringValue(), "second");
}

TEST_P(DatabaseEngineTest, EngineErrorsCarryTheEngineCodeAndMessage) {
    // The engine's error number for the missing table, with the table's name in the message.
    expectDatabaseError([&] { db->SelectSQL("SELECT * FROM nosuchtable"); }, GetParam().missingTableError,
                        "nosuchtable");
    // Key 1 already belongs to a row from SetUp, so the insert breaks the primary key; the empty
    // text accepts any message that is not itself empty.
    expectDatabaseError([&] { db->ExecuteSQL(marks("INSERT INTO readings (id, kind) VALUES (?, ?)"), {1, "x"}); },
                        GetParam().duplicateKeyError, "");
    // The connection stays usable after a refused statement.
    EXPECT_EQ(count(*db), 2);
}

// The suite runs once per dialect, and each run is named after the dialect's name.
INSTANTIATE_TEST_SUITE_P(Engines, DatabaseEngineTest, ::testing::ValuesIn(dialects),
                         [](const ::testing::TestParamInfo<Dialect>& info) { return std::string(info.param.name); });

}  // namespace
