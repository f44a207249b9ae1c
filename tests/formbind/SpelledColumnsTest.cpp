// Columns named in capitals, with a blank or a point, or by an SQL word, and columns of types that LOWER
// does not take: a new row, an edit and a search each reach them, named as the table spells
// them, and what is stored is read back on a second connection.
#include "formbind/controls/NumberField.h"
#include "formbind/controls/TextField.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class SpelledColumnsTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    // The table "probe_names" of these columns after its key "Row Id", and the list showing `listColumn`.
    void createTable(const QStringList& columns, const QString& listColumn) {
        database->ExecuteSQL("DROP TABLE IF EXISTS probe_names");
        const char* counted = GetParam() == TrackingDatabase::PostgreSQL ? "SERIAL PRIMARY KEY"
                                                                         : "INT AUTO_INCREMENT PRIMARY KEY";
        database->ExecuteSQL(QString("CREATE TABLE probe_names (%1 %2, %3)")
                                 .arg(database->QuoteColumn("Row Id"), counted, columns.join(", ")));
        window = std::make_unique<ValueControlWindow>(database, "probe_names", listColumn);
    }
    QString q(const QString& name) const { return database->QuoteColumn(name); }

    // The stored rows, each as its columns' texts joined by "|", read on a second connection in key order.
    QStringList stored(const QStringList& columns) const {
        auto second = TrackingDatabase::server(GetParam());
        QStringList quoted;
        for (const QString& column : columns) quoted << second->QuoteColumn(column);
        QStringList rows;
        for (auto row = second->SelectSQL(QString("SELECT %1 FROM probe_names ORDER BY %2")
                                              .arg(quoted.join(", "), second->QuoteColumn("Row Id")));
             !row->AfterLastRow(); row->MoveToNextRow()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i) values << row->ColumnAt(i).StringValue();
            rows << values.join('|');
        }
        return rows;
    }
    // Types the search text and waits for the list to be filled.
    void search(const QString& text) {
        window->search->setText(text);
        ASSERT_TRUE(waitUntil([this] { return !window->list->IsFilling(); }));
    }
    QStringList listed() const {
        QStringList rows;
        for (int row = 0; row < window->list->RowCount(); ++row) rows << window->list->CellTextAt(row, 0);
        return rows;
    }
    void expectNoMessage() { EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString(); }

    ScopedRecordingUi ui;
    std::shared_ptr<Database> database = TrackingDatabase::server(GetParam());
    std::unique_ptr<ValueControlWindow> window;
};

TEST_P(SpelledColumnsTest, ANewRowAnEditAndASearchReachColumnsAsTheTableSpellsThem) {
    // "ver.no" is one column, not the column "no" of a table "ver".
    createTable({q("My Col") + " TEXT", q("MixedCase") + " TEXT", q("order") + " TEXT", q("select") + " INT",
                 q("ver.no") + " TEXT"},
                "MixedCase");
    database->ExecuteSQL(
        QString("INSERT INTO probe_names (%1, %2, %3, %4, %5) VALUES ('first', 'Alpha', 'one', 1, 'v1')")
            .arg(q("My Col"), q("MixedCase"), q("order"), q("select"), q("ver.no")));
    auto* myCol = window->add<TextField>("txtMyCol", "My Col");
    auto* mixed = window->add<TextField>("txtMixed", "MixedCase");
    auto* order = window->add<TextField>("txtOrder", "order");
    auto* select = window->add<NumberField>("numSelect", "select");
    auto* version = window->add<TextField>("txtVersion", "ver.no");
    ASSERT_TRUE(window->open());
    EXPECT_EQ(mixed->text(), "Alpha");
    EXPECT_EQ(select->text(), "1");
    EXPECT_EQ(version->text(), "v1");
    const QStringList columns{"My Col", "MixedCase", "order", "select", "ver.no"};

    window->press("New");
    myCol->setText("second");
    mixed->setText("Beta");
    order->setText("two");
    select->setText("2");
    version->setText("v2");
    window->press("Edit");
    expectNoMessage();
    EXPECT_EQ(stored(columns), (QStringList{"first|Alpha|one|1|v1", "second|Beta|two|2|v2"}));
    EXPECT_EQ(mixed->text(), "Beta");

    window->press("Edit");
    myCol->setText("second, edited");
    order->setText("two, edited");
    version->setText("v2.1");
    window->press("Edit");
    expectNoMessage();
    EXPECT_EQ(stored(columns), (QStringList{"first|Alpha|one|1|v1", "second, edited|Beta|two, edited|2|v2.1"}));

    // The search's columns lose their blanks, and are found all the same.
    const struct {
        QString columns, text;
        QStringList found;
    } searches[] = {
        {"order", "TWO", {"Beta"}},
        {"MixedCase", "al", {"Alpha"}},
        {"My Col, select", "first", {"Alpha"}},
        {"select, order", "2", {"Beta"}},
        {"ver.no", "V2.", {"Beta"}},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE((s.columns + ": " + s.text).toStdString());
        window->search->Columns = s.columns;
        search(s.text);
        EXPECT_EQ(listed(), s.found);
    }
    expectNoMessage();
}

TEST_P(SpelledColumnsTest, AColumnOfATypeWithoutLowerIsSearchedByItsText) {
    if (GetParam() != TrackingDatabase::PostgreSQL) GTEST_SKIP() << "MariaDB's LOWER takes every searched type";
    createTable({"note TEXT", "u UUID", "jb JSONB", "j JSON", "x XML"}, "note");
    database->ExecuteSQL(
        "INSERT INTO probe_names (note, u, jb, j, x) VALUES "
        "('Plain', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', '{\"k\": 1}', '[\"Listed\"]', '<r>Marked</r>'), "
        "('Other', 'b1ffcd00-0000-4000-8000-000000000000', '{\"z\": 2}', '[]', '<r/>')");
    auto* note = window->add<TextField>("txtNote", "note");
    ASSERT_TRUE(window->open());
    EXPECT_EQ(note->text(), "Plain");
    window->search->Columns = "note,u,jb,j,x";

    const struct {
        QString text;
        QStringList found;
    } searches[] = {
        {"plain", {"Plain"}}, {"A0EEBC99", {"Plain"}}, {"{\"z\"", {"Other"}}, {"[\"list", {"Plain"}}, {"<r>mark", {"Plain"}},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.text.toStdString());
        search(s.text);
        EXPECT_EQ(listed(), s.found);
    }
    expectNoMessage();
}

// "Note" and note are two columns: each control shows and writes its own, and the row is saved and
// deleted as shown.
TEST_P(SpelledColumnsTest, TwoColumnsNamedAlikeButForCaseAreEachTheirOwn) {
    if (GetParam() != TrackingDatabase::PostgreSQL) GTEST_SKIP() << "MariaDB's column names ignore case";
    createTable({q("Note") + " TEXT", "note TEXT"}, "note");
    database->ExecuteSQL("INSERT INTO probe_names (\"Note\", note) VALUES ('Upper', 'lower'), ('Upper 2', 'lower 2')");
    auto* lower = window->add<TextField>("txtLower", "note");
    auto* upper = window->add<TextField>("txtUpper", "Note");
    ASSERT_TRUE(window->open());
    EXPECT_EQ(lower->text(), "lower");
    EXPECT_EQ(upper->text(), "Upper");
    EXPECT_EQ(listed(), (QStringList{"lower", "lower 2"}));

    window->press("Edit");
    lower->setText("lower, edited");
    window->press("Edit");
    expectNoMessage();
    EXPECT_FALSE(window->connection->IsEditingRow());
    window->press("Edit");
    upper->setText("Upper, edited");
    window->press("Edit");
    expectNoMessage();
    EXPECT_EQ(stored({"Note", "note"}), (QStringList{"Upper, edited|lower, edited", "Upper 2|lower 2"}));

    window->press("New");
    lower->setText("lower 3");
    upper->setText("Upper 3");
    window->press("Edit");
    window->list->setSelectedRowIndex(1);
    ui->answers.enqueue(ui::Answer::Action);
    window->press("Delete");
    expectNoMessage();
    EXPECT_EQ(stored({"Note", "note"}), (QStringList{"Upper, edited|lower, edited", "Upper 3|lower 3"}));
}

// A search over columns it cannot compare with a text sends no statement and finds nothing; beside
// other columns they are left out.
TEST_P(SpelledColumnsTest, ASearchOverOnlyColumnsItCannotCompareFindsNothingAndSaysNothing) {
    const bool postgreSQL = GetParam() == TrackingDatabase::PostgreSQL;
    if (postgreSQL)
        createTable({"note TEXT", "address INET", "span INTERVAL", "counts INT[]"}, "note");
    else
        createTable({"note TEXT", "flags BIT(8)", "clock TIME", "kinds SET('a','b')"}, "note");
    database->ExecuteSQL(postgreSQL ? "INSERT INTO probe_names (note, address, span, counts) VALUES "
                                      "('first', '10.0.0.1', '1 day', '{1,2}')"
                                    : "INSERT INTO probe_names (note, flags, clock, kinds) VALUES "
                                      "('first', b'101', '10:00:00', 'a')");
    window->add<TextField>("txtNote", "note");
    ASSERT_TRUE(window->open());
    const QString uncompared = postgreSQL ? "address,span,counts" : "flags,clock,kinds";
    window->search->Columns = uncompared;
    search("1");
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(window->search->preparedStatement(), nullptr);
    expectNoMessage();
    EXPECT_EQ(ui->beeps, 0);

    window->search->Columns = uncompared + ",note";
    search("fir");
    EXPECT_EQ(listed(), QStringList{"first"});
    expectNoMessage();
}

// A column that SELECT * leaves out (MariaDB's INVISIBLE) is read and written by its name. A control of a
// column the table lacks shows nothing and says why; no press of a button throws.
TEST_P(SpelledColumnsTest, AColumnSelectStarLeavesOutIsReadByNameAndAMissingOneIsToldOf) {
    const bool mariaDB = GetParam() == TrackingDatabase::MySQL;
    createTable({"note TEXT", QString("hidden TEXT") + (mariaDB ? " INVISIBLE" : "")}, "note");
    database->ExecuteSQL("INSERT INTO probe_names (note, hidden) VALUES ('shown', 'kept')");
    window->add<TextField>("txtNote", "note");
    auto* hidden = window->add<TextField>("txtHidden", "hidden");
    ASSERT_TRUE(window->open());
    EXPECT_EQ(hidden->text(), "kept");
    window->press("Edit");
    hidden->setText("kept, edited");
    window->press("Edit");
    window->press("New");
    hidden->setText("new");
    window->press("Edit");
    expectNoMessage();
    EXPECT_EQ(stored({"note", "hidden"}), (QStringList{"shown|kept, edited", "|new"}));

    auto* ghost = window->add<TextField>("txtGhost", "ghost");
    window->connection->BindAllControls(window.get());
    const QString told = "Error: The value of the control txtGhost could not be set. Message: The row has no column "
                         "\"ghost\".";
    window->list->setSelectedRowIndex(0);
    EXPECT_EQ(ui->messages, QStringList{told});
    EXPECT_EQ(ghost->text(), "");
    for (const char* action : {"Edit", "Edit", "New", "Undo"}) {
        SCOPED_TRACE(action);
        EXPECT_NO_THROW(window->press(action));
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, SpelledColumnsTest,
                         ::testing::Values(TrackingDatabase::PostgreSQL, TrackingDatabase::MySQL),
                         [](const auto& info) { return std::string(TrackingDatabase::name(info.param)); });

}  // namespace
