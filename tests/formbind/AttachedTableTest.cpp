// A form on a table of a database attached to its SQLite connection (a file, an in-memory database,
// the connection's temp database) lists the same rows whether the connection's own file is small and
// read in steps, or large and read on a connection of its own.
#include "formbind/connection/ListRowPacker.h"
#include "formbind/controls/TextField.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/db/SQLiteFileRead.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/EmptyDatabaseFile.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/Wait.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

// Past the size from which a data file's list is read on a connection of its own.
constexpr qint64 kLargeFileBytes = 3 * 1024 * 1024;

const QStringList kNotes{"first", "second", "third"};

// The table `table` of a counted key and a note, holding kNotes, made by `database`.
void createItems(Database& database, const QString& table, const QString& create = "CREATE TABLE") {
    database.ExecuteSQL(QString("%1 %2 (id INTEGER PRIMARY KEY, note TEXT)").arg(create, table));
    for (const QString& note : kNotes)
        database.ExecuteSQL(QString("INSERT INTO %1 (note) VALUES (?)").arg(table), {note});
}

class AttachedTableTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (large()) {
            db.database->ExecuteSQL("CREATE TABLE ballast (b BLOB)");
            db.database->ExecuteSQL("INSERT INTO ballast (b) VALUES (zeroblob(?))", {kLargeFileBytes});
        }
        ASSERT_EQ(QFileInfo(db.file).size() > kLargeFileBytes, large());
    }
    bool large() const { return GetParam(); }

    // The notes the form on `table` lists once its first list is filled. A large file's list is read on a
    // connection of its own, unless the form's connection holds a database no other connection can reach.
    QStringList listed(const QString& table, bool readElsewhere = true) {
        ValueControlWindow window(db.database, table, "note");
        window.add<TextField>("txtNote", "note");
        window.open();
        if (!waitUntil([&] { return !window.list->IsFilling() && window.list->RowCount() > 0; })) return {};
        QStringList notes;
        for (int row = 0; row < window.list->RowCount(); ++row) notes << window.list->CellTextAt(row, 0);
        if (large()) {
            ListLayout layout = window.list->layout();
            layout.keyColumns = window.connection->PrimaryKeyColumns();
            const auto read = db.database->readRows("SELECT * FROM " + table, {},
                                                    [&] { return std::make_unique<ListRowPacker>(layout); });
            EXPECT_EQ(dynamic_cast<SQLiteFileRead*>(read.get()) != nullptr, readElsewhere) << table.toStdString();
        }
        return notes;
    }

    ScopedRecordingUi ui;
    TrackingDatabase db{TrackingDatabase::SQLite, {}};
};

TEST_P(AttachedTableTest, ATableOfAnAttachedDatabaseListsItsRowsWhateverTheFilesSize) {
    const QString auxFile = emptyDatabaseFile(db.folder, "aux.sqlite");
    SQLiteDatabase aux(auxFile);
    createItems(aux, "items");
    aux.Close();
    db.database->ExecuteSQL("ATTACH DATABASE ? AS aux", {auxFile});
    EXPECT_EQ(listed("aux.items"), kNotes);
    createItems(*db.database, "items");
    EXPECT_EQ(listed("items"), kNotes);

    // What lives in the form's connection alone is read there.
    db.database->ExecuteSQL("ATTACH DATABASE ':memory:' AS mem");
    createItems(*db.database, "mem.items");
    EXPECT_EQ(listed("mem.items", false), kNotes);
    EXPECT_EQ(listed("aux.items", false), kNotes);
    db.database->ExecuteSQL("DETACH DATABASE mem");
    createItems(*db.database, "pending", "CREATE TEMP TABLE");
    EXPECT_EQ(listed("temp.pending", false), kNotes);
    EXPECT_EQ(listed("items", false), kNotes);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(FileSizes, AttachedTableTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Large" : "Small"); });

}  // namespace
