// The ODBC database class, through the SQLite ODBC driver that Debian's
// libsqliteodbc installs and registers as "SQLite3", on a temporary file.
#include "platform/db/ColumnTypes.h"
#include "platform/db/ODBCDatabase.h"
#include "platform/db/ODBCPreparedStatement.h"
#include "platform/Exceptions.h"
#include "tests/platform/MetadataChecks.h"
#include "tests/support/EmptyDatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test starts from a new empty file in its own temporary folder, holding two readings: id 1
// (Steps, amount 12.5, steps 9000000000) and id 2 (taken NULL, amount 3, Laps).
class ODBCDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder comes first so that the file exists before the connection opens it.
        file = emptyDatabaseFile(folder, "odbc.sqlite");
        db = connect();
        db->ExecuteSQL("CREATE TABLE readings (id INTEGER PRIMARY KEY, taken TEXT, amount REAL, "
                       "kind VARCHAR(40) NOT NULL DEFAULT '', photo BLOB, steps BIGINT, laps SMALLINT)");
        // 9000000000 is past the 32-bit range, so this row only round-trips if the value is bound
        // as a 64-bit integer.
        db->ExecuteSQL("INSERT INTO readings (taken, amount, kind, steps) VALUES (?, ?, ?, ?)",
                       {"2026-01-02 08:00:00", 12.5, "Steps", Q_INT64_C(9000000000)});
        // An invalid QVariant binds NULL for taken, and amount is given as an int though the
        // column is REAL.
        db->ExecuteSQL("INSERT INTO readings (taken, amount, kind) VALUES (?, ?, ?)", {QVariant(), 3, "Laps"});
    }

    std::unique_ptr<ODBCDatabase> connect() const {
        // Each call opens a separate connection to the same file, which lets a test watch one
        // connection's changes from another.
        return std::make_unique<ODBCDatabase>("Driver=SQLite3;Database=" + file);
    }

    // Takes the base Database so that any connection can be counted; the count is the first column
    // of the first row.
    static qint64 count(Database& database) {
        return database.SelectSQL("SELECT COUNT(*) FROM readings")->ColumnAt(0).IntegerValue();
    }

    // Members are destroyed in reverse order, so db closes its connection before the folder and
    // its file are removed.
    QTemporaryDir folder;
    QString file;
    std::unique_ptr<ODBCDatabase> db;
};

TEST_F(ODBCDatabaseTest, BoundValuesComeBackAsTheyWereStored) {
    const QString text = QStringLiteral("Läufe – 5 km 🏃 «Ωμέγα»");
    const QString looksLikeSql = "x'); DROP TABLE readings; --";
    // At 10,000 characters the value is too long to be read back in a single piece.
    const QString longText = QString("0123456789").repeated(1000);  // read in several pieces
    // The explicit length of 11 keeps the leading NUL byte; with 9000 more bytes the blob is 9011
    // long.
    QByteArray bytes("\x00\xff\x10'\"\\\x80 end", 11);
    bytes += QByteArray(9000, '\x7f');
    const QString insert = "INSERT INTO readings (taken, amount, kind, photo) VALUES (?, ?, ?, ?)";
    db->ExecuteSQL(insert, {QVariant(), -3.5, text, bytes});
    db->ExecuteSQL(insert, {longText, 0, looksLikeSql, QVariant()});
    // This row gets id 5; its empty strings and empty blob must not turn into NULL.
    db->ExecuteSQL(insert, {"", 1, "", QByteArray("")});  // empty, not NULL

    // Only ids 3 and 4 match; row 5 has kind "" and is left out.
    auto rows = db->SelectSQL("SELECT id, taken, amount, kind, photo FROM readings WHERE kind = ? OR kind = ? ORDER BY id",
                              {text, looksLikeSql});
    ASSERT_FALSE(rows->AfterLastRow());
    // The lookup by "ID" finds the column named id, and the key comes back as a qint64.
    EXPECT_EQ(rows->Column("ID").Value(), QVariant(qint64(3)));
    EXPECT_TRUE(rows->Column("taken").IsNull());
    EXPECT_DOUBLE_EQ(rows->Column("amount").DoubleValue(), -3.5);
    EXPECT_EQ(rows->Column("kind").StringValue(), text);
    EXPECT_EQ(rows->Column("photo").Value(), QVariant(bytes));
    rows->MoveToNextRow();
    EXPECT_EQ(rows->Column("taken").StringValue(), longText);
    EXPECT_EQ(rows->Column("kind").StringValue(), looksLikeSql);
    // A NULL blob reads as an invalid QVariant, not as an empty byte array.
    EXPECT_FALSE(rows->Column("photo").Value().isValid());
    rows->MoveToNextRow();
    EXPECT_TRUE(rows->AfterLastRow());
    // Once the cursor is past the last row, reading a column throws instead of returning a stale
    // value.
    EXPECT_THROW(rows->Column("kind").StringValue(), DatabaseException);
    // Two rows from SetUp plus three inserted here make 5.
    EXPECT_EQ(count(*db), 5);

    // A new row set already stands on its first row, here row 5, the only one with amount 1.
    auto empty = db->SelectSQL("SELECT taken, photo FROM readings WHERE amount = 1");
    EXPECT_FALSE(empty->Column("taken").IsNull());
    EXPECT_EQ(empty->Column("taken").StringValue(), "");
    EXPECT_FALSE(empty->Column("photo").IsNull());
    // A NULL bound in a comparison matches nothing.
    EXPECT_TRUE(db->SelectSQL("SELECT id FROM readings WHERE kind = ?", {QVariant()})->AfterLastRow());
}

TEST_F(ODBCDatabaseTest, ARowSetDescribesItsColumnsAndCountsItsRows) {
    // Both SetUp rows pass amount > 1 (12.5 and 3), which is why RowCount is 2.
    auto rows = db->SelectSQL("SELECT * FROM readings WHERE amount > ? ORDER BY id", {1});
    const QStringList names{"id", "taken", "amount", "kind", "photo", "steps", "laps"};
    // Codes follow the declared column types: TEXT and VARCHAR both read as Text, BIGINT as Int64
    // and SMALLINT as SmallInteger.
    const QVector<int> types{ColumnTypes::Integer, ColumnTypes::Text,   ColumnTypes::Double,      ColumnTypes::Text,
                             ColumnTypes::Binary,  ColumnTypes::Int64, ColumnTypes::SmallInteger};
    ASSERT_EQ(rows->ColumnCount(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(rows->ColumnName(i), names[i]);
        EXPECT_EQ(rows->ColumnType(i), types[i]) << names[i].toStdString();
    }
    EXPECT_EQ(rows->RowCount(), 2);
    EXPECT_EQ(rows->Column("steps").Value(), QVariant(Q_INT64_C(9000000000)));
    // The TEXT value "2026-01-02 08:00:00" is read as a UTC time.
    EXPECT_EQ(rows->Column("taken").DateTimeValue(), QDateTime(QDate(2026, 1, 2), QTime(8, 0), Qt::UTC));
    // A REAL can also be read as text, giving "12.5".
    EXPECT_EQ(rows->Column("amount").StringValue(), "12.5");

    // The cursor's connection stays alive after the database closes.
    db->Close();
    EXPECT_FALSE(db->IsConnected());
    // The row set still moves on to row 2 and reads it after db has closed.
    rows->MoveToNextRow();
    EXPECT_EQ(rows->Column("kind").StringValue(), "Laps");
    // Close removes no rows, so the count is still 2.
    EXPECT_EQ(count(*db), 2);  // the next use connects again
}

TEST_F(ODBCDatabaseTest, TableColumnsComesFromTheCatalogAndAgreesWithRowSets) {
    db->ExecuteSQL("CREATE TABLE log_entry (a INTEGER NOT NULL, b CHAR(3), PRIMARY KEY (a))");
    // In a catalog pattern an underscore matches any one character, so the columns listed for
    // log_entry must not take in z from this table.
    db->ExecuteSQL("CREATE TABLE logXentry (z TEXT)");  // matched by the pattern "log_entry", yet another table
    // The CHAR(3) column b is expected as Text, with 3 in its last field.
    ExpectTableColumns(*db, "log_entry",
                       {{"a", ColumnTypes::Integer, true, true, 0}, {"b", ColumnTypes::Text, false, false, 3}});
    // An unknown table yields an empty row set, not an exception.
    EXPECT_TRUE(db->TableColumns("absent")->AfterLastRow());
    // The uppercase name still finds readings and its key column id.
    EXPECT_EQ(db->PrimaryKeyOf("READINGS"), QStringList{"id"});
    // A table without a primary key gives an empty list.
    EXPECT_EQ(db->PrimaryKeyOf("logXentry"), QStringList());

    ExpectResultTypesAgreeWithTableColumns(*db, "readings");
}

// The two connections share one file, so other sees only what db has committed.
TEST_F(ODBCDatabaseTest, OnlyACommittedTransactionIsSeenByAnotherConnection) {
    auto other = connect();
    db->BeginTransaction();
    db->ExecuteSQL("DELETE FROM readings");
    // The uncommitted DELETE is not visible to other.
    EXPECT_EQ(count(*other), 2);
    db->RollbackTransaction();
    // After the rollback db again sees both rows.
    EXPECT_EQ(count(*db), 2);

    db->BeginTransaction();
    db->ExecuteSQL("DELETE FROM readings WHERE id = ?", {1});
    EXPECT_EQ(count(*other), 2);
    db->CommitTransaction();
    // Only after the commit does other see that row 1 is gone.
    EXPECT_EQ(count(*other), 1);

    // After the transaction every statement commits on its own again.
    db->ExecuteSQL("DELETE FROM readings");
    // No transaction is open, so this DELETE shows up at once in other.
    EXPECT_EQ(count(*other), 0);
}

TEST_F(ODBCDatabaseTest, AnEditedRowIsSavedToItsTableButAComputedRowIsNot) {
    // The table name contains a space and "order" is a reserved word, so AddRow and SaveRow only
    // work if they quote identifiers.
    db->ExecuteSQL("CREATE TABLE \"log entry\" (id INTEGER PRIMARY KEY, \"order\" VARCHAR(20))");
    DatabaseRow row;
    row.Column("order").setValue("first");
    // Only order is given; SQLite assigns id because the column is INTEGER PRIMARY KEY.
    db->AddRow("log entry", row);

    auto rows = db->SelectSQL("SELECT * FROM readings ORDER BY id");
    // EditRow comes before any change, and the transaction opens afterwards, so the save runs
    // inside it.
    rows->EditRow();
    db->BeginTransaction();
    rows->Column("kind").setValue("Lengths");
    // An invalid QVariant saves NULL to amount.
    rows->Column("amount").setValue(QVariant());
    rows->SaveRow();
    db->CommitTransaction();
    // After saving, the cursor can still move on to the next row, which is unchanged.
    rows->MoveToNextRow();
    EXPECT_EQ(rows->Column("kind").StringValue(), "Laps");
    // Reading through a new connection shows the committed edit reached the file.
    auto saved = connect()->SelectSQL("SELECT kind, amount FROM readings WHERE id = 1");
    EXPECT_EQ(saved->Column("kind").StringValue(), "Lengths");
    EXPECT_TRUE(saved->Column("amount").IsNull());

    auto entries = db->SelectSQL("SELECT * FROM \"log entry\"");
    entries->EditRow();
    entries->Column("order").setValue("second");
    entries->SaveRow();
    EXPECT_EQ(db->SelectSQL("SELECT \"order\" FROM \"log entry\"")->ColumnAt(0).StringValue(), "second");

    // The kind column here is computed by UPPER, so it has no table column to be written to.
    auto computed = db->SelectSQL("SELECT id, UPPER(kind) AS kind FROM readings WHERE id = 2");
    computed->EditRow();
    computed->Column("kind").setValue("Changed");
    // SaveRow throws, and the check below confirms that the stored row was left alone.
    EXPECT_THROW(computed->SaveRow(), DatabaseException);
    EXPECT_EQ(db->SelectSQL("SELECT kind FROM readings WHERE id = 2")->ColumnAt(0).StringValue(), "Laps");
}

TEST_F(ODBCDatabaseTest, FailuresAreDatabaseExceptionsWithTheDriversMessage) {
    try {
        db->SelectSQL("SELECT * FROM nosuchtable");
        ADD_FAILURE() << "no exception";
    } catch (const DatabaseException& e) {
        // Only the start of the message is compared: the driver's own text for the missing table.
        EXPECT_TRUE(e.Message().startsWith("no such table: nosuchtable")) << e.Message().toStdString();
    }
    // An incomplete statement already fails at Prepare.
    EXPECT_THROW(db->Prepare("SELECT * FROM readings WHERE"), DatabaseException);
    // id 1 already exists, so the insert breaks the primary key.
    EXPECT_THROW(db->ExecuteSQL("INSERT INTO readings (id, kind) VALUES (?, ?)", {1, "x"}), DatabaseException);
    // Values that do not fill the placeholders are refused before anything runs.
    EXPECT_THROW(db->ExecuteSQL("DELETE FROM readings WHERE id = ?"), DatabaseException);
    // One value for a statement with no placeholders is refused too.
    EXPECT_THROW(db->SelectSQL("SELECT * FROM readings", {1}), DatabaseException);
    // None of the failed statements changed a row.
    EXPECT_EQ(count(*db), 2);

    // With an unknown driver, TryConnect returns false instead of throwing.
    ODBCDatabase unknownDriver("Driver=NoSuchDriver;Database=" + file);
    EXPECT_FALSE(unknownDriver.TryConnect());
    EXPECT_FALSE(unknownDriver.IsConnected());
    // A database built with no connection string throws on its first use.
    ODBCDatabase unset;
    EXPECT_THROW(unset.SelectSQL("SELECT 1"), DatabaseException);
}

TEST_F(ODBCDatabaseTest, APreparedStatementConvertsEachValueByItsBindType) {
    struct Case {
        int code;
        QVariant bound;
        QVariant expected;
    };
    const Case cases[] = {
        {ODBCPreparedStatement::ODBC_TEXT_BIND, 12, "12"},
        {ODBCPreparedStatement::ODBC_SMALLINT_BIND, "7.9", qint64(7)},
        {ODBCPreparedStatement::ODBC_INTEGER_BIND, "12", qint64(12)},
        {ODBCPreparedStatement::ODBC_INT64_BIND, "9000000000", Q_INT64_C(9000000000)},
        {ODBCPreparedStatement::ODBC_FLOAT_BIND, "2.5", 2.5},
        {ODBCPreparedStatement::ODBC_DOUBLE_BIND, "12.5", 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case prepares its own statement, so no bind type carries over from the previous
        // case.
        auto statement = db->Prepare("SELECT ? AS value");
        statement->BindType(0, c.code);
        statement->Bind(0, c.bound);
        EXPECT_EQ(statement->TypeAt(0), c.code);
        EXPECT_EQ(statement->ValueAt(0), c.bound);
        // The result of "SELECT ?" has no declared type, so the values are compared as strings.
        EXPECT_EQ(statement->SelectSQL()->ColumnAt(0).StringValue(), c.expected.toString());
    }
    auto statement = db->Prepare("SELECT kind FROM readings WHERE amount = ? OR steps = ?");
    statement->BindType(0, ODBCPreparedStatement::ODBC_DOUBLE_BIND);
    // The text "3" bound as a double matches amount 3 in row 2, and the text "9000000000" bound as
    // int64 matches steps in row 1.
    statement->Bind(0, "3");
    statement->BindType(1, ODBCPreparedStatement::ODBC_INT64_BIND);
    statement->Bind(1, "9000000000");
    auto rows = statement->SelectSQL();
    QStringList kinds;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) kinds << rows->ColumnAt(0).StringValue();
    // There is no ORDER BY, so the expected order is the order in which SQLite returns the rows.
    EXPECT_EQ(kinds, (QStringList{"Steps", "Laps"}));
}

}  // namespace
