// A table without a primary key (a unique index only) and a view: every row is listed and
// shown, the opening says once that the rows can be looked at but not changed, Edit, Delete and
// New stay off, and nothing is written, read back on a second connection.
#include "formbind/FormBind.h"
#include "formbind/controls/TextField.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/RecordingUiServices.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

struct Case {
    TrackingDatabase::Kind kind;
    const char* table;
};
void PrintTo(const Case& c, std::ostream* out) { *out << TrackingDatabase::name(c.kind) << " " << c.table; }

class TableWithoutKeyTest : public ::testing::TestWithParam<Case> {
protected:
    static std::shared_ptr<Database> prepared(TrackingDatabase& db) {
        const auto& database = db.database;
        database->ExecuteSQL("DROP VIEW IF EXISTS probe_view");
        database->ExecuteSQL("DROP TABLE IF EXISTS probe_nokey");
        database->ExecuteSQL("CREATE TABLE probe_nokey (code VARCHAR(10) NOT NULL UNIQUE, note TEXT, amount INT)");
        database->ExecuteSQL("INSERT INTO probe_nokey VALUES ('a', 'First', NULL), ('b', 'Second', 2)");
        database->ExecuteSQL("CREATE VIEW probe_view AS SELECT code, note, amount FROM probe_nokey");
        return database;
    }

    QStringList stored() const {
        QStringList rows;
        for (auto row = db.secondConnection()->SelectSQL("SELECT code, note, amount FROM probe_nokey ORDER BY code");
             !row->AfterLastRow(); row->MoveToNextRow())
            rows << row->ColumnAt(0).StringValue() + " " + row->ColumnAt(1).StringValue() + " " +
                        row->ColumnAt(2).StringValue();
        return rows;
    }

    TrackingDatabase db{GetParam().kind, {}};
    ScopedRecordingUi ui;
    ValueControlWindow window{prepared(db), GetParam().table, "note"};
};

TEST_P(TableWithoutKeyTest, EveryRowIsListedAndShownButNoneIsChanged) {
    auto* note = window.add<TextField>("txtNote", "note");
    ASSERT_TRUE(window.open());
    const QString told = QString("The records of %1 can be looked at but not changed, because it has no primary key.")
                             .arg(GetParam().table);
    EXPECT_EQ(ui->messages, QStringList{told});
    ASSERT_EQ(window.list->RowCount(), 2);

    for (int row : {1, 0}) {
        window.list->setSelectedRowIndex(row);
        EXPECT_EQ(note->text(), window.list->CellTextAt(row, 0));
        EXPECT_TRUE(note->isReadOnly());
        for (const char* segment : {"Edit", "Delete", "New"}) EXPECT_FALSE(window.segmentEnabled(segment)) << segment;
    }
    EXPECT_EQ(ui->messages, QStringList{told});

    // Asked all the same, the connection begins no edit and no new row, and says why; a delete
    // writes nothing.
    window.connection->EditRow();
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_TRUE(note->isReadOnly());
    EXPECT_EQ(ui->messages.constLast(), "Error: " + told);
    window.connection->NewRow();
    EXPECT_FALSE(window.connection->IsNewRowPending());
    EXPECT_EQ(ui->messages.size(), 3);
    EXPECT_EQ(note->text(), window.list->CellTextAt(0, 0));
    window.connection->RemoveSelectedRow();
    EXPECT_EQ(stored(), (QStringList{"a First ", "b Second 2"}));
}

// A form without a list has not looked the key up before New: New looks, and begins no new row.
TEST_P(TableWithoutKeyTest, AFormWithoutAListWritesNoNewRow) {
    QWidget form;
    auto* connection = new TableConnection(&form);
    connection->Table = GetParam().table;
    auto* note = new TextField(&form);
    note->setObjectName("txtNote");
    note->Column = "note";
    OpenControls(&form);
    connection->Connection = db.database;
    connection->BindAllControls(&form);
    connection->NewRow();
    EXPECT_FALSE(connection->IsNewRowPending());
    note->setText("Third");
    connection->EditRow();
    EXPECT_EQ(stored(), (QStringList{"a First ", "b Second 2"}));
    EXPECT_TRUE(ui->messages.contains(
        QString("The records of %1 can be looked at but not changed, because it has no primary key.")
            .arg(GetParam().table)))
        << ui->messages.join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tables, TableWithoutKeyTest,
                         ::testing::Values(Case{TrackingDatabase::PostgreSQL, "probe_nokey"},
                                           Case{TrackingDatabase::PostgreSQL, "probe_view"},
                                           Case{TrackingDatabase::MySQL, "probe_nokey"},
                                           Case{TrackingDatabase::MySQL, "probe_view"},
                                           Case{TrackingDatabase::SQLite, "probe_nokey"},
                                           Case{TrackingDatabase::SQLite, "probe_view"}),
                         [](const auto& info) {
                             return std::string(TrackingDatabase::name(info.param.kind)) + "_" + info.param.table;
                         });

}  // namespace
