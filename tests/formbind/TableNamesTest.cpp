// Tables named in capitals, with a blank or quotes, or with a schema: the list, the search, the
// choices, a new row, an edit and a delete each reach the table the form names, beside tables of
// like names, and no form changes the state of a connection that others share. What is stored is
// read back on a second connection.
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/TextField.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class TableNamesTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    // The table `table` ("schema.table" or a table alone) of a counted key and a note, holding `notes`.
    void createNotes(const QString& table, const QStringList& notes) {
        const QString quoted = database->QuoteIdentifier(table);
        database->ExecuteSQL("DROP TABLE IF EXISTS " + quoted);
        const char* counted =
            GetParam() == TrackingDatabase::PostgreSQL ? "SERIAL PRIMARY KEY" : "INT AUTO_INCREMENT PRIMARY KEY";
        database->ExecuteSQL(QString("CREATE TABLE %1 (id %2, note TEXT)").arg(quoted, counted));
        for (const QString& note : notes)
            database->ExecuteSQL(QString("INSERT INTO %1 (note) VALUES (%2)").arg(quoted, database->Placeholder(1)),
                                 {note});
    }
    // The notes stored in the table, read on a second connection in key order.
    QStringList storedNotes(const QString& table) const {
        auto second = TrackingDatabase::server(GetParam());
        QStringList notes;
        for (auto row = second->SelectSQL("SELECT note FROM " + second->QuoteIdentifier(table) + " ORDER BY id");
             !row->AfterLastRow(); row->MoveToNextRow())
            notes << row->ColumnAt(0).StringValue();
        return notes;
    }
    static QStringList listed(const ValueControlWindow& window) {
        QStringList rows;
        for (int row = 0; row < window.list->RowCount(); ++row) rows << window.list->CellTextAt(row, 0);
        return rows;
    }
    static void search(ValueControlWindow& window, const QString& text) {
        window.search->setText(text);
        ASSERT_TRUE(waitUntil([&] { return !window.list->IsFilling(); }));
    }
    // Selects the list row showing `note`, and saves the note typed over it.
    static void editNote(ValueControlWindow& window, TextField* field, const QString& note, const QString& typed) {
        window.list->setSelectedRowIndex(int(listed(window).indexOf(note)));
        ASSERT_EQ(field->text(), note);
        window.press("Edit");
        field->setText(typed);
        window.press("Edit");
    }
    void expectNoMessage() { EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString(); }
    QString searchPath() const { return database->SelectSQL("SHOW search_path")->ColumnAt(0).StringValue(); }

    ScopedRecordingUi ui;
    std::shared_ptr<Database> database = TrackingDatabase::server(GetParam());
};

TEST_P(TableNamesTest, ATableNamedInCapitalsIsTheOneReachedBesideItsLowerCaseTwin) {
    if (GetParam() != TrackingDatabase::PostgreSQL) GTEST_SKIP() << "MariaDB reaches a table by its name as written";
    createNotes("Items", {"Capital one", "Capital two"});
    createNotes("items", {"lower one"});
    {
        ValueControlWindow window(database, "Items", "note");
        auto* note = window.add<TextField>("txtNote", "note");
        ASSERT_TRUE(window.open());
        EXPECT_EQ(listed(window), (QStringList{"Capital one", "Capital two"}));
        editNote(window, note, "Capital two", "Capital two, edited");
        window.press("New");
        note->setText("Capital three");
        window.press("Edit");
        window.list->setSelectedRowIndex(0);
        ui->answers.enqueue(ui::Answer::Action);
        window.press("Delete");
        search(window, "CAPITAL T");
        EXPECT_EQ(listed(window), (QStringList{"Capital two, edited", "Capital three"}));
        expectNoMessage();
    }
    EXPECT_EQ(storedNotes("Items"), (QStringList{"Capital two, edited", "Capital three"}));
    EXPECT_EQ(storedNotes("items"), QStringList{"lower one"});

    // Without its twin, the table is reached as written, and by a name that differs from it only in case.
    database->ExecuteSQL("DROP TABLE items");
    for (const char* table : {"Items", "ITEMS"}) {
        SCOPED_TRACE(table);
        ValueControlWindow window(database, table, "note");
        window.add<TextField>("txtNote", "note");
        ASSERT_TRUE(window.open());
        EXPECT_EQ(listed(window), (QStringList{"Capital two, edited", "Capital three"}));
        expectNoMessage();
    }
}

TEST_P(TableNamesTest, ATableNamedWithABlankOrQuotesIsReadAndWrittenItself) {
    const struct {
        QString table;
        QString twin;  // a table its name unquoted would read
    } cases[] = {{"work log", "work"}, {"say \"hi\"", ""}, {"back`tick", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        createNotes(c.table, {c.table + " one", c.table + " two"});
        if (!c.twin.isEmpty()) createNotes(c.twin, {"twin one", "twin two"});
        {
            ValueControlWindow window(database, c.table, "note");
            auto* note = window.add<TextField>("txtNote", "note");
            auto* choices = window.add<ComboBox>("cmbNote", "note");
            choices->AutoPopulate = true;
            ASSERT_TRUE(window.open());
            EXPECT_EQ(listed(window), (QStringList{c.table + " one", c.table + " two"}));
            QStringList offered;
            for (int i = 0; i < choices->count(); ++i) offered << choices->itemText(i);
            EXPECT_EQ(offered, (QStringList{c.table + " one", c.table + " two"}));
            editNote(window, note, c.table + " two", c.table + " two, edited");
            search(window, c.table + " tw");
            EXPECT_EQ(listed(window), QStringList{c.table + " two, edited"});
            expectNoMessage();
        }
        EXPECT_EQ(storedNotes(c.table), (QStringList{c.table + " one", c.table + " two, edited"}));
        if (!c.twin.isEmpty()) {
            EXPECT_EQ(storedNotes(c.twin), (QStringList{"twin one", "twin two"}));
        }
    }
}

// Forms on the same connection: one on a table of another schema, one on a table that the search path
// finds, one on a schema that does not exist. Each reaches its own table, and the search path stays.
TEST_P(TableNamesTest, ASchemaNamesTheTableAndLeavesTheSharedConnectionsSearchPath) {
    if (GetParam() != TrackingDatabase::PostgreSQL) GTEST_SKIP() << "MariaDB has no search path";
    database->ExecuteSQL("CREATE SCHEMA IF NOT EXISTS other");
    createNotes("other.shelf", {"other one"});
    createNotes("shelf", {"public one"});
    const QString path = searchPath();

    ValueControlWindow other(database, "other.shelf", "note");
    auto* otherNote = other.add<TextField>("txtNote", "note");
    ASSERT_TRUE(other.open());
    ValueControlWindow nowhere(database, "ver.2", "note");
    nowhere.add<TextField>("txtNote", "note");
    nowhere.open();
    EXPECT_FALSE(ui->messages.isEmpty());  // it has no table to show
    ui->messages.clear();
    ValueControlWindow plain(database, "shelf", "note");
    auto* plainNote = plain.add<TextField>("txtNote", "note");
    ASSERT_TRUE(plain.open());

    EXPECT_EQ(listed(other), QStringList{"other one"});
    EXPECT_EQ(listed(plain), QStringList{"public one"});
    editNote(plain, plainNote, "public one", "public one, edited");
    editNote(other, otherNote, "other one", "other one, edited");
    plain.press("New");
    plainNote->setText("public two");
    plain.press("Edit");
    search(plain, "public");
    EXPECT_EQ(listed(plain), (QStringList{"public one, edited", "public two"}));
    expectNoMessage();
    EXPECT_EQ(storedNotes("other.shelf"), QStringList{"other one, edited"});
    EXPECT_EQ(storedNotes("public.shelf"), (QStringList{"public one, edited", "public two"}));
    EXPECT_EQ(searchPath(), path);
}

INSTANTIATE_TEST_SUITE_P(Servers, TableNamesTest,
                         ::testing::Values(TrackingDatabase::PostgreSQL, TrackingDatabase::MySQL),
                         [](const auto& info) { return std::string(TrackingDatabase::name(info.param)); });

}  // namespace
