/*
 * Tests SQLiteDatabase and the row sets it returns, using a Readings table in a temporary file.
 * The table has two rows: ID 1 holds a date text, 12.5 and "Steps", and ID 2 holds a null date, 3
 * and "Laps". The tests cover how a missing, locked, unreadable, read-only or full file is
 * reported. They also cover how row sets look up, convert, edit and save values, and how
 * transactions, key conditions, bound values, table descriptions, composite keys and pictures
 * behave. Further tests check that a row set keeps its rows after its database closes, and how
 * ColumnTypes maps declared types to codes.
 */
#include "platform/db/ColumnTypes.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"
#include "tests/support/EmptyDatabaseFile.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/UnwritableFolder.h"
#include "platform/db/SQLiteHandles.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a file that never existed compares
    // equal to the empty content passed for it below.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fresh database file with a small Tracking-like table.
class SQLiteDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = emptyDatabaseFile(folder, "test.sqlite");
        db = std::make_unique<SQLiteDatabase>(file);
        db->ExecuteSQL("CREATE TABLE Readings (ID INTEGER PRIMARY KEY, Taken TEXT, Amount REAL, "
                       "Kind VARCHAR(20) NOT NULL DEFAULT '', Photo BLOB)");
        // On an empty table the INTEGER PRIMARY KEY gives these rows IDs 1 and 2; the second row
        // binds a null QVariant for Taken and the integer 3 into the REAL column Amount.
        db->ExecuteSQL("INSERT INTO Readings (Taken, Amount, Kind) VALUES (?, ?, ?)",
                       {"2026-01-02 08:00:00", 12.5, "Steps"});
        db->ExecuteSQL("INSERT INTO Readings (Taken, Amount, Kind) VALUES (?, ?, ?)", {QVariant(), 3, "Laps"});
    }

    QTemporaryDir folder;
    QString file;
    std::unique_ptr<SQLiteDatabase> db;
};

TEST_F(SQLiteDatabaseTest, AMissingFileIsAnErrorAndIsNeverCreated) {
    const QString missing = QDir(folder.path()).filePath("missing.sqlite");
    SQLiteDatabase absent(missing);
    // Neither the failed SelectSQL nor TryConnect creates the file, as the last check confirms.
    EXPECT_THROW(absent.SelectSQL("SELECT 1"), DatabaseException);
    EXPECT_FALSE(absent.TryConnect());
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(SQLiteDatabaseTest, CheckingForATableReadsTheFileAndWaitsForNoLock) {
    EXPECT_NO_THROW(db->checkHoldsTable("Readings"));
    // Another connection's write lock says nothing against the file, and is not waited for.
    SQLiteDatabase writer(file);
    writer.ExecuteSQL("BEGIN EXCLUSIVE");
    EXPECT_NO_THROW(db->checkHoldsTable("Readings"));
    writer.ExecuteSQL("ROLLBACK");

    const QString other = QDir(folder.path()).filePath("other.sqlite");
    // Writes content to other.sqlite unless the content is null, in which case the file stays
    // absent. It then returns the message checkHoldsTable throws, or an empty string if the check
    // passes.
    const auto causeFor = [&](const QByteArray& content, const QString& table) -> QString {
        QFile write(other);
        if (!content.isNull()) {
            write.open(QIODevice::WriteOnly | QIODevice::Truncate);
            write.write(content);
            write.close();
        }
        try {
            SQLiteDatabase(other).checkHoldsTable(table);
        } catch (const DatabaseException& e) {
            EXPECT_EQ(contentOf(other), content);  // read, never written
            return e.Message();
        }
        return {};
    };
    // A null array leaves the file absent, and the check must not create it.
    EXPECT_EQ(causeFor(QByteArray(), "Readings"), "The data file " + other + " is gone: it was deleted or moved away.");
    EXPECT_FALSE(QFile::exists(other));
    // 2048 bytes of 'x' exist as a file but are not a database, and the engine's reason is
    // appended to the message.
    EXPECT_EQ(causeFor(QByteArray(2048, 'x'), "Readings"),
              "The data file " + other + " cannot be read as a database: file is not a database.");
    // The literal gives a non-null, zero-length array, so an empty file is written; SQLite treats
    // a zero-length file as an empty database, so only the engine's missing-table message remains.
    EXPECT_EQ(causeFor("", "Readings"), "no such table: Readings");
}

TEST_F(SQLiteDatabaseTest, ARowSetStreamsRowsWithTheirValuesAndNulls) {
    auto rows = db->SelectSQL("SELECT * FROM Readings ORDER BY ID");
    ASSERT_EQ(rows->ColumnCount(), 5);
    EXPECT_EQ(rows->ColumnName(1), "Taken");
    EXPECT_FALSE(rows->AfterLastRow());
    // Column names are matched regardless of case, as "id" and "TAKEN" show.
    EXPECT_EQ(rows->Column("id").IntegerValue(), 1);
    EXPECT_EQ(rows->Column("TAKEN").StringValue(), "2026-01-02 08:00:00");
    // The stored text is read as a UTC date and time.
    EXPECT_EQ(rows->Column("Taken").DateTimeValue(), QDateTime(QDate(2026, 1, 2), QTime(8, 0), Qt::UTC));
    EXPECT_DOUBLE_EQ(rows->Column("Amount").DoubleValue(), 12.5);
    EXPECT_EQ(rows->Column("Amount").StringValue(), "12.5");
    // The REAL 12.5 reads as the text "12.5" and as the integer 12.
    EXPECT_EQ(rows->Column("Amount").IntegerValue(), 12);
    EXPECT_EQ(rows->Column("ID").Value(), QVariant(qint64(1)));
    rows->MoveToNextRow();
    // A null cell reads as an empty string, an invalid QVariant and an invalid date; IsNull is
    // what tells it apart from an empty text.
    EXPECT_TRUE(rows->Column("Taken").IsNull());
    EXPECT_EQ(rows->Column("Taken").StringValue(), "");
    EXPECT_FALSE(rows->Column("Taken").Value().isValid());
    EXPECT_FALSE(rows->Column("Taken").DateTimeValue().isValid());
    rows->MoveToNextRow();
    EXPECT_TRUE(rows->AfterLastRow());
    // Past the last row, reading a cell throws instead of returning a default.
    EXPECT_THROW(rows->Column("Kind").StringValue(), DatabaseException);
}

TEST_F(SQLiteDatabaseTest, ColumnLookupFailuresAreReportedNotUndefined) {
    auto rows = db->SelectSQL("SELECT * FROM Readings");
    EXPECT_THROW(rows->Column("Nope"), NilObjectException);
    EXPECT_THROW(rows->ColumnAt(5), OutOfBoundsException);
    EXPECT_THROW(rows->ColumnAt(-1), OutOfBoundsException);
    // Five columns give indexes 0 to 4, which is why 5 and -1 throw above.
    EXPECT_EQ(rows->LastColumnIndex(), 4);
}

TEST_F(SQLiteDatabaseTest, EngineErrorsCarryTheEngineCodeAndMessage) {
    try {
        db->SelectSQL("SELECT * FROM NoSuchTable");
        FAIL() << "no exception";
    } catch (const DatabaseException& e) {
        EXPECT_EQ(e.ErrorNumber(), SQLITE_ERROR);
        EXPECT_EQ(e.Message(), "no such table: NoSuchTable");
    }
    try {
        // ID 1 already exists, so the error number is SQLite's extended primary-key constraint
        // code rather than the plain SQLITE_ERROR.
        db->ExecuteSQL("INSERT INTO Readings (ID, Kind) VALUES (1, 'x')");
        FAIL() << "no exception";
    } catch (const DatabaseException& e) {
        EXPECT_EQ(e.ErrorNumber(), SQLITE_CONSTRAINT_PRIMARYKEY);
    }
}

// A write that the data file stands in the way of fails naming the file and what is wrong with
// it, in place of the engine's words; nothing is written.
TEST_F(SQLiteDatabaseTest, AWriteTheFileStandsInTheWayOfNamesTheFileAndWhy) {
    using Cause = DatabaseFileBlocked::Cause;
    // Inserts a row with a 20000-byte blob. On DatabaseFileBlocked it confirms that no 'Blocked'
    // row was stored and returns the exception; any other exception passes through to fail the
    // test.
    const auto blocked = [](SQLiteDatabase& database) -> std::optional<DatabaseFileBlocked> {
        try {
            database.ExecuteSQL("INSERT INTO Readings (Kind, Photo) VALUES ('Blocked', randomblob(20000))");
        } catch (const DatabaseFileBlocked& e) {
            EXPECT_EQ(database.SelectSQL("SELECT COUNT(*) FROM Readings WHERE Kind = 'Blocked'")->ColumnAt(0).IntegerValue(), 0);
            return e;
        }
        ADD_FAILURE() << "the write went through";
        return std::nullopt;
    };
    // The expected message is the file path followed by why, and it must match the cause and file
    // the exception carries.
    const auto expectBlocked = [&](SQLiteDatabase& database, Cause cause, const QString& why) {
        const std::optional<DatabaseFileBlocked> e = blocked(database);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->cause(), cause);
        EXPECT_EQ(e->file(), database.DatabaseFile());
        EXPECT_EQ(e->Message(), "The data file " + database.DatabaseFile() + why);
    };
    {
        SCOPED_TRACE("another program is writing it");
        SQLiteDatabase other(file);
        // BEGIN IMMEDIATE gives the other connection the write lock while the file stays readable,
        // so only the insert is refused.
        other.ExecuteSQL("BEGIN IMMEDIATE");
        sqlite3_busy_timeout(db->handle(), 0);  // the engine would wait five seconds first
        expectBlocked(*db, Cause::InUse, " is in use: another program is writing it.");
        other.ExecuteSQL("ROLLBACK");
    }
    {
        SCOPED_TRACE("a file marked read-only");
        const QFile::Permissions writable = QFile::permissions(file);
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        SQLiteDatabase readOnly(file);
        expectBlocked(readOnly, Cause::ReadOnly, " cannot be written: it or its folder is read-only.");
        // The original permissions are restored so that later steps and the temporary folder's
        // removal can write the file.
        ASSERT_TRUE(QFile::setPermissions(file, writable));
    }
    // The fixture connection is closed before its file is copied onto the small file systems.
    db.reset();
    // Each small file system gets room for the copied file plus eight more of SmallFileSystem's
    // pages.
    const qint64 pages = SmallFileSystem::pagesOf(QFileInfo(file).size()) + 8;
    {
        SCOPED_TRACE("a full disk");
        SmallFileSystem disk(pages);
        SKIP_UNLESS_MOUNTED(disk);
        ASSERT_TRUE(QFile::copy(file, disk.filePath("full.sqlite")));
        SQLiteDatabase onDisk(disk.filePath("full.sqlite"));
        // fill takes the remaining room, so the 20000-byte insert cannot be written.
        ASSERT_TRUE(disk.fill());
        expectBlocked(onDisk, Cause::DiskFull, " cannot be written: its disk is full.");
    }
    {
        SCOPED_TRACE("a folder that cannot be written, root included");
        SmallFileSystem disk(pages);
        ASSERT_TRUE(QFile::copy(file, disk.filePath("readonly.sqlite")));
        // The file system is made read-only after the copy, so the file exists and is readable but
        // neither it nor its folder can be written.
        ASSERT_TRUE(disk.makeReadOnly());
        SQLiteDatabase onDisk(disk.filePath("readonly.sqlite"));
        expectBlocked(onDisk, Cause::ReadOnly, " cannot be written: it or its folder is read-only.");
    }
}

// A journal that the file's folder refuses is told as a read-only folder only where the file itself
// can be read: a file gone from a folder that takes no new file is not named read-only.
TEST_F(SQLiteDatabaseTest, AJournalRefusedBesideAFileThatIsGoneIsNoReadOnlyFile) {
    QTemporaryDir mounted;
    const QString gone = QDir(mounted.path()).filePath("gone.sqlite");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(gone.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    // sqlite3_close_v2 closes the raw handle when the test ends, including on an early return from
    // a failed assert or a skip.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle(raw, sqlite3_close_v2);
    // The file is removed while its handle stays open, so the following failure concerns a file
    // that is gone.
    ASSERT_TRUE(QFile::remove(gone));
    const UnwritableFolder folder(mounted.path(), UnwritableFolder::Way::ReadOnlyBindMount);
    SKIP_UNLESS_UNWRITABLE(folder);
    try {
        // With SQLITE_CANTOPEN reported beside a file that no longer exists, fail must throw a
        // plain DatabaseException and not DatabaseFileBlocked.
        SQLiteHandles::fail(raw, SQLITE_CANTOPEN);
    } catch (const DatabaseFileBlocked& e) {
        ADD_FAILURE() << "named read-only: " << e.Message().toStdString();
    } catch (const DatabaseException&) {
    }
}

TEST_F(SQLiteDatabaseTest, NoKeyColumnsNameNoRow) {
    // An empty condition would name every row.
    EXPECT_THROW(db->KeyCondition({}, 1), DatabaseException);
    // IS matches a null key value as well as an equal one, where = would match no row for a null.
    EXPECT_EQ(db->KeyCondition({"ID", "Kind"}, 2), "\"ID\" IS ? AND \"Kind\" IS ?");
}

TEST_F(SQLiteDatabaseTest, BoundValuesAreNeverReadAsSql) {
    // The hostile text is bound as a value, so it is compared as text; the count of 0 and the
    // unchanged count of 2 show it never ran as SQL.
    const QString hostile = "x'); DROP TABLE Readings; --";
    auto rows = db->SelectSQL("SELECT COUNT(*) FROM Readings WHERE Kind = ?", {hostile});
    EXPECT_EQ(rows->ColumnAt(0).IntegerValue(), 0);
    EXPECT_EQ(db->SelectSQL("SELECT COUNT(*) FROM Readings")->ColumnAt(0).IntegerValue(), 2);
}

TEST_F(SQLiteDatabaseTest, AddRowInsertsNamedColumnsAndReportsTheNewKey) {
    DatabaseRow row;
    // The lower-case names still land in the Taken, Amount and Kind columns.
    row.Column("taken").setValue("2026-03-04 10:11:12");
    row.Column("amount").setValue(7.25);
    row.Column("kind").setValue("Swim");
    db->AddRow("Readings", row);
    const qint64 key = db->LastRowID();
    // The fixture holds IDs 1 and 2, so the added row gets 3.
    EXPECT_EQ(key, 3);
    auto rows = db->SelectSQL("SELECT * FROM Readings WHERE ID = ?", {key});
    EXPECT_EQ(rows->Column("Kind").StringValue(), "Swim");
    EXPECT_DOUBLE_EQ(rows->Column("Amount").DoubleValue(), 7.25);
}

TEST_F(SQLiteDatabaseTest, AnEditedRowIsSavedToItsTableAndReadsBackAtOnce) {
    auto rows = db->SelectSQL("SELECT * FROM Readings WHERE ID = ?", {2});
    // Setting a value before EditRow throws.
    EXPECT_THROW(rows->Column("Kind").setValue("no edit mode"), DatabaseException);
    rows->EditRow();
    rows->Column("Kind").setValue("Lengths");
    rows->Column("Amount").setValue(QVariant());
    // After SaveRow, the same row set shows the new values at once, and a fresh select confirms
    // they were stored; row 1 stays unchanged, so only the keyed row was written.
    rows->SaveRow();
    EXPECT_EQ(rows->Column("Kind").StringValue(), "Lengths");
    EXPECT_TRUE(rows->Column("Amount").IsNull());

    auto again = db->SelectSQL("SELECT Kind, Amount FROM Readings WHERE ID = 2");
    EXPECT_EQ(again->Column("Kind").StringValue(), "Lengths");
    EXPECT_TRUE(again->Column("Amount").IsNull());
    auto other = db->SelectSQL("SELECT Kind FROM Readings WHERE ID = 1");
    EXPECT_EQ(other->Column("Kind").StringValue(), "Steps");
}

TEST_F(SQLiteDatabaseTest, ARowSetWithoutItsTablesKeyCannotBeSaved) {
    auto rows = db->SelectSQL("SELECT Kind FROM Readings WHERE ID = 1");
    rows->EditRow();
    rows->Column("Kind").setValue("Changed");
    // Without the ID column the row set cannot name its row, so SaveRow throws and the stored Kind
    // stays "Steps".
    EXPECT_THROW(rows->SaveRow(), DatabaseException);
    EXPECT_EQ(db->SelectSQL("SELECT Kind FROM Readings WHERE ID = 1")->ColumnAt(0).StringValue(), "Steps");
}

TEST_F(SQLiteDatabaseTest, RollbackUndoesAndCommitKeeps) {
    db->BeginTransaction();
    db->ExecuteSQL("DELETE FROM Readings");
    db->RollbackTransaction();
    EXPECT_EQ(db->SelectSQL("SELECT COUNT(*) FROM Readings")->ColumnAt(0).IntegerValue(), 2);
    db->BeginTransaction();
    db->ExecuteSQL("DELETE FROM Readings WHERE ID = 1");
    db->CommitTransaction();
    SQLiteDatabase second(file);
    // A second connection sees the committed delete, so it was written to the file.
    EXPECT_EQ(second.SelectSQL("SELECT COUNT(*) FROM Readings")->ColumnAt(0).IntegerValue(), 1);
    // CommitTransaction with no transaction open throws.
    EXPECT_THROW(db->CommitTransaction(), DatabaseException);
}

TEST_F(SQLiteDatabaseTest, TableColumnsDescribesEachColumn) {
    auto columns = db->TableColumns("readings");
    // Six rows describe the five columns, and an ID column is added here; the table name is
    // matched regardless of case.
    ASSERT_EQ(columns->ColumnCount(), 6);
    struct Expected {
        const char* name;
        int type;
        bool primary;
        bool notNull;
        int length;
    };
    const Expected expected[] = {{"ID", ColumnTypes::Integer, true, false, 0},
                                 {"Taken", ColumnTypes::Text, false, false, 0},
                                 {"Amount", ColumnTypes::Double, false, false, 0},
                                 {"Kind", ColumnTypes::Text, false, true, 20},
                                 {"Photo", ColumnTypes::Blob, false, false, 0}};
    int cid = 0;
    for (const Expected& e : expected) {
        ASSERT_FALSE(columns->AfterLastRow());
        EXPECT_EQ(columns->Column("ColumnName").StringValue(), e.name);
        EXPECT_EQ(columns->Column("FieldType").IntegerValue(), e.type) << e.name;
        EXPECT_EQ(columns->Column("IsPrimary").Value().toBool(), e.primary) << e.name;
        EXPECT_EQ(columns->Column("NotNull").Value().toBool(), e.notNull) << e.name;
        EXPECT_EQ(columns->Column("Length").IntegerValue(), e.length) << e.name;
        EXPECT_EQ(columns->Column("cid").IntegerValue(), cid++);
        columns->MoveToNextRow();
    }
    EXPECT_TRUE(columns->AfterLastRow());
    EXPECT_EQ(db->PrimaryKeyOf("Readings"), QStringList{"ID"});
    // A table name qualified by the main schema gives the same key.
    EXPECT_EQ(db->PrimaryKeyOf("main.Readings"), QStringList{"ID"});
    // An absent table gives an empty description instead of throwing.
    EXPECT_TRUE(db->TableColumns("Absent")->AfterLastRow());
}

TEST_F(SQLiteDatabaseTest, ACompositeKeyHasEveryColumnAndATableWithoutOneNone) {
    db->ExecuteSQL("CREATE TABLE Pairs (A INTEGER, B INTEGER, PRIMARY KEY (A, B))");
    db->ExecuteSQL("CREATE TABLE Loose (A TEXT)");
    // A composite key lists its columns in declared order, and a table without a key gives an
    // empty list.
    EXPECT_EQ(db->PrimaryKeyOf("Pairs"), (QStringList{"A", "B"}));
    EXPECT_EQ(db->PrimaryKeyOf("Loose"), QStringList());
}

TEST_F(SQLiteDatabaseTest, APictureIsStoredAsJpegAndReadBack) {
    // A 16 by 8 image filled with one color is stored through setPictureValue and read back.
    auto picture = std::make_shared<QImage>(16, 8, QImage::Format_RGB32);
    picture->fill(QColor(200, 40, 40));
    DatabaseRow row;
    row.Column("Kind").setValue("Photo");
    row.Column("Photo").setPictureValue(picture);
    db->AddRow("Readings", row);
    auto rows = db->SelectSQL("SELECT Photo FROM Readings WHERE ID = ?", {db->LastRowID()});
    EXPECT_TRUE(rows->Column("Photo").Value().toByteArray().startsWith("\xFF\xD8"));
    Picture back = rows->Column("Photo").PictureValue();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), QSize(16, 8));
    // JPEG is lossy, so the red channel is only expected within 8 of 200.
    EXPECT_NEAR(QColor(back->pixel(4, 4)).red(), 200, 8);
    auto empty = db->SelectSQL("SELECT Photo FROM Readings WHERE ID = 1");
    // A null Photo cell gives no picture.
    EXPECT_EQ(empty->Column("Photo").PictureValue(), nullptr);
}

TEST_F(SQLiteDatabaseTest, APreparedStatementConvertsEachValueByItsBindType) {
    auto statement = db->Prepare("SELECT ID FROM Readings WHERE LOWER(Kind) LIKE LOWER(?) OR Amount = ? OR ID = ?");
    // BindType fixes how each bound text is converted: "st%" is matched as text against "Steps"
    // (ID 1), "3" as a double against Amount 3 (ID 2), and "0" as an integer against an ID that
    // does not exist, so IDs 1 and 2 are found.
    statement->BindType(0, SQLitePreparedStatement::SQLITE_TEXT_BIND);
    statement->Bind(0, "st%");
    statement->BindType(1, SQLitePreparedStatement::SQLITE_DOUBLE_BIND);
    statement->Bind(1, "3");
    statement->BindType(2, SQLitePreparedStatement::SQLITE_INT64_BIND);
    statement->Bind(2, "0");
    auto rows = statement->SelectSQL();
    QList<qint64> found;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) found << rows->ColumnAt(0).IntegerValue();
    EXPECT_EQ(found, (QList<qint64>{1, 2}));
    // Invalid SQL is refused when it is prepared, not when it is run.
    EXPECT_THROW(db->Prepare("SELEC nonsense"), DatabaseException);
}

TEST_F(SQLiteDatabaseTest, RowCountCountsWithoutConsumingTheCursor) {
    auto rows = db->SelectSQL("SELECT * FROM Readings WHERE Amount > ?", {1});
    // Both amounts, 12.5 and 3, exceed 1, so the count is 2, and the cursor still stands on the
    // first row afterwards.
    EXPECT_EQ(rows->RowCount(), 2);
    EXPECT_EQ(rows->Column("ID").IntegerValue(), 1);
}

TEST_F(SQLiteDatabaseTest, ARowSetOutlivesTheCloseOfItsDatabase) {
    // The row set is taken before Close and still reads both rows after it.
    auto rows = db->SelectSQL("SELECT Kind FROM Readings ORDER BY ID");
    db->Close();
    EXPECT_EQ(rows->ColumnAt(0).StringValue(), "Steps");
    rows->MoveToNextRow();
    EXPECT_EQ(rows->ColumnAt(0).StringValue(), "Laps");
    // The database reopens its file on the next use.
    EXPECT_EQ(db->SelectSQL("SELECT COUNT(*) FROM Readings")->ColumnAt(0).IntegerValue(), 2);
}

TEST(ColumnTypesTest, DeclaredTypesMapToTheirCodes) {
    const std::pair<const char*, int> cases[] = {
        {"INTEGER", 3},        {"int", 3},          {"SMALLINT", 2},   {"bigint", 19},        {"INT8", 19},
        {"TEXT", 5},           {"VARCHAR(40)", 5},  {"character varying", 5}, {"CHAR(2)", 4}, {"", 18},
        {"REAL", 7},           {"double precision", 7}, {"FLOAT", 6},  {"NUMERIC(10,2)", 13}, {"money", 11},
        {"DATE", 8},           {"TIME", 9},         {"DATETIME", 10},  {"timestamp without time zone", 10},
        {"BOOLEAN", 12},       {"BLOB", 15},        {"bytea", 14},     {"int unsigned", 3},   {"GEOMETRY", 255},
    };
    // Case, a length in parentheses and extra words such as "unsigned" or "without time zone" do
    // not change the code a type maps to.
    for (const auto& [declared, code] : cases) EXPECT_EQ(ColumnTypes::fromDeclaredType(declared), code) << declared;
}

}  // namespace
