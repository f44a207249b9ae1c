// Taking over and making connections, schema-qualified tables, text keys, and
// the bound text controls.
#include "formbind/FormBind.h"
#include "formbind/controls/Label.h"
#include "formbind/controls/TextArea.h"
#include "formbind/controls/TextField.h"
#include "platform/db/PostgreSQLDatabase.h"
#include "platform/db/SQLiteDatabase.h"
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TestServers.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

// A connection built while the application property points at another TableConnection takes that
// one's database when constructed. Without the property, Connection stays null.
TEST(ConnectionTest, ANewConnectionSharesTheDatabaseOfOneTheApplicationHolds) {
    TrackingDatabase db(TrackingDatabase::SQLite, {});
    TableConnection lender;
    lender.Connection = db.database;
    qApp->setProperty("trackingConnection", QVariant::fromValue<QObject*>(&lender));
    TableConnection borrower;
    // The property is cleared before the check, so the borrower must have taken the database at
    // construction.
    qApp->setProperty("trackingConnection", QVariant());
    EXPECT_EQ(borrower.Connection, db.database);
    TableConnection alone;
    EXPECT_EQ(alone.Connection, nullptr);
}

// A wrong password returns false, leaves Connection null and shows no message. The same object
// then connects, and Connection is a working PostgreSQLDatabase.
TEST(ConnectionTest, ConnectingToAServerReportsTheTruthAndRetries) {
    ScopedRecordingUi ui;
    const ServerSettings settings = TestServers::settings("PG");
    TableConnection connection;
    EXPECT_FALSE(connection.Connected(TableConnection::PostgreSQL, settings.host, settings.port, settings.database,
                                      settings.user, "wrong password"));
    EXPECT_EQ(connection.Connection, nullptr);
    EXPECT_TRUE(connection.Connected(TableConnection::PostgreSQL, settings.host, settings.port, settings.database,
                                     settings.user, settings.password));
    ASSERT_TRUE(dynamic_cast<PostgreSQLDatabase*>(connection.Connection.get()));
    EXPECT_EQ(connection.Connection->SelectSQL("SELECT 1")->ColumnAt(0).IntegerValue(), 1);
    EXPECT_TRUE(ui->messages.isEmpty());
}

// The schema names the table in every statement: the connection's search path, which other forms
// on it rely on, stays as it was.
TEST(ConnectionTest, APostgreSQLSchemaPrefixNamesTheTableAndLeavesTheSearchPath) {
    ScopedRecordingUi ui;
    TrackingDatabase db(TrackingDatabase::PostgreSQL, TrackingDatabase::sampleReadings());
    // Read before the window opens so it can be compared after the opening.
    const QString searchPath = db.database->SelectSQL("SHOW search_path")->ColumnAt(0).StringValue();
    BoundTestWindow window(db.database, "public.tracking", "");
    ASSERT_TRUE(window.waitForOpening());
    EXPECT_EQ(window.connection->Table, "public.tracking");
    EXPECT_EQ(db.database->SelectSQL("SHOW search_path")->ColumnAt(0).StringValue(), searchPath);
    EXPECT_EQ(window.list->RowCount(), 3);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// On SQLite the prefix "main." is kept as written, and the primary key is still found through it.
TEST(ConnectionTest, ASchemaPrefixStaysOnOtherDatabases) {
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    TableConnection connection;
    connection.Connection = db.database;
    connection.Table = "main.tracking";
    QWidget window;
    // The connection is a stack object declared before the window. It is detached again at the end
    // so the window's destruction does not delete it.
    connection.setParent(&window);
    connection.BindAllControls(&window);
    EXPECT_EQ(connection.Table, "main.tracking");
    EXPECT_EQ(connection.PrimaryKeyColumn(), "id");
    connection.setParent(nullptr);
}

// Keys holding a quote and a blank are passed as bound values. After the edit and delete, only
// "a'1" remains, carrying the edited comment.
TEST(ConnectionTest, ATextKeyIsBoundNeverSpliced) {
    ScopedRecordingUi ui;
    TrackingDatabase db(TrackingDatabase::SQLite, {});
    db.database->ExecuteSQL("CREATE TABLE codes (code TEXT PRIMARY KEY, datetime TEXT, amount REAL, "
                            "measuretype TEXT, activity TEXT, intensity TEXT, comment TEXT)");
    db.database->ExecuteSQL("INSERT INTO codes VALUES ('a''1', '2026-01-01 00:00:00', 1, 'Steps', '', '', 'x')");
    db.database->ExecuteSQL("INSERT INTO codes VALUES ('b 2', '2026-01-02 00:00:00', 2, 'Steps', '', '', 'y')");
    BoundTestWindow window(db.database, "codes", "codes");
    ASSERT_TRUE(window.waitForOpening());
    EXPECT_EQ(window.txtComments->text(), "x");
    window.press("Edit");
    window.txtComments->setText("changed");
    window.press("Edit");
    // The queued answer confirms the delete when Delete asks.
    ui->answers.enqueue(ui::Answer::Action);
    window.list->setSelectedRowIndex(1);
    window.press("Delete");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    auto rows = db.database->SelectSQL("SELECT code, comment FROM codes");
    ASSERT_FALSE(rows->AfterLastRow());
    EXPECT_EQ(rows->ColumnAt(0).StringValue(), "a'1");
    EXPECT_EQ(rows->ColumnAt(1).StringValue(), "changed");
    rows->MoveToNextRow();
    EXPECT_TRUE(rows->AfterLastRow());
}

// OpenControls disables the text area and the label but leaves the text field as designed.
TEST(TextControlsTest, OpeningValuesAndNames) {
    QWidget window;
    auto* field = new TextField(&window);
    field->setObjectName("txtName");
    auto* area = new TextArea(&window);
    auto* label = new Label(&window);
    OpenControls(&window);
    EXPECT_TRUE(field->isEnabled());  // a text field keeps its design-time state
    EXPECT_FALSE(area->isEnabled());
    EXPECT_FALSE(label->isEnabled());

    EXPECT_FALSE(field->HasValue());
    field->setText("   ");
    EXPECT_TRUE(field->HasValue());  // blanks are a value
    // With no DisplayName the object name is used.
    EXPECT_EQ(field->DisplayNameValue(), "txtName");
    field->DisplayName = "Name";
    EXPECT_EQ(field->DisplayNameValue(), "Name");

    int changes = 0;
    QObject::connect(field, &TextField::TextChanged, [&] { ++changes; });
    field->setText("typed");  // unbound: the owner hears of it, no connection is asked
    EXPECT_EQ(changes, 1);
    label->UpdateText("shown");
    EXPECT_EQ(label->text(), "shown");
}

TEST(TextControlsTest, ALabelsUpdateTextIsComparedWithTheRow) {
    ScopedRecordingUi ui;
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    BoundTestWindow window(db.database);
    auto* label = new Label(&window);
    label->setObjectName("lblActivity");
    label->Column = "Activity";
    label->Event_Opening();
    window.connection->BindAllControls(&window);
    ASSERT_TRUE(window.waitForOpening());
    EXPECT_EQ(label->text(), "Running");
    window.press("Edit");
    // setText alone does not count as an edit; UpdateText compares the text with the row, enables
    // Undo, and Done then stores "Rowing".
    label->setText("Rowing");  // a plain text change is not compared
    EXPECT_FALSE(window.segmentEnabled("Undo"));
    label->UpdateText("Rowing");
    EXPECT_TRUE(window.segmentEnabled("Undo"));
    window.press("Edit");
    EXPECT_EQ(db.stored(1, "activity").toString(), "Rowing");
}

}  // namespace
