// The search field: every change of its text refills the results list, the
// keys it refuses, its hint and binding, and how each failure is reported.
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "platform/Exceptions.h"
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/SearchDatabases.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <algorithm>

using namespace FormBind;

namespace {

void type(QWidget* field, const QString& keys) {
    for (const QChar key : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
        QApplication::sendEvent(field, &press);
    }
}

// The readings of "tracking" on one class of database; ODBC reads an SQLite file.
struct SearchedTracking {
    explicit SearchedTracking(SearchClass kind,
                              const QList<TrackingDatabase::Reading>& readings = TrackingDatabase::sampleReadings())
        : tracking(kind == SearchClass::PostgreSQL ? TrackingDatabase::PostgreSQL
                   : kind == SearchClass::MySQL    ? TrackingDatabase::MySQL
                                                   : TrackingDatabase::SQLite,
                   readings),
          database(kind == SearchClass::ODBC ? searchDatabase(kind, tracking.file) : tracking.database) {}

    TrackingDatabase tracking;
    std::shared_ptr<Database> database;
};

class SearchFieldRowsTest : public ::testing::TestWithParam<SearchClass> {
protected:
    ScopedRecordingUi ui;
    SearchedTracking db{GetParam()};
};

TEST_P(SearchFieldRowsTest, EveryTextChangeShowsTheRowsFoundAndAnEmptyTextShowsAll) {
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    const QStringList all{"2026-01-05 07:30:00 | 5.5 | Distance", "2026-01-06 18:00:00 | 45 | Duration",
                          "2026-01-07 12:15:00 | 320 | Calories Burned"};
    EXPECT_EQ(window.listRows(), all);

    // The owner hears of a change after the list shows its rows.
    QList<int> rowsWhenTold;
    QObject::connect(window.search, &SearchField::TextChanged, [&] { rowsWhenTold << window.list->RowCount(); });

    // A date prefix over DateTime and Amount: the amount compares with what a date converts to,
    // which must not make PostgreSQL refuse the search.
    type(window.search, "2026-01-0");
    EXPECT_EQ(window.listRows(), all);
    type(window.search, "6");
    EXPECT_EQ(window.listRows(), QStringList{all[1]});
    EXPECT_EQ(rowsWhenTold.size(), 10);
    EXPECT_EQ(rowsWhenTold.last(), 1);
    EXPECT_EQ(window.connection->CurrentPrimaryKeyValue().toLongLong(), 2);  // the first row found is shown
    EXPECT_EQ(window.numAmount->text(), "45");

    struct Search {
        QString text;
        QStringList rows;
    };
    const Search searches[] = {
        {"45", {all[1]}},
        {">100", {all[2]}},
        {"<45", {all[0]}},
        {"5...50", {all[0], all[1]}},
        {"5.5", {all[0]}},
        {"2025", {}},
    };
    for (const Search& search : searches) {
        window.search->setText(search.text);
        EXPECT_EQ(window.listRows(), search.rows) << search.text.toStdString() << ": " << window.listRows().join(", ").toStdString();
    }
    const PreparedStatement* last = window.search->preparedStatement();
    window.search->clear();
    EXPECT_EQ(window.listRows(), all);
    EXPECT_EQ(window.search->preparedStatement(), last);  // an empty text runs no prepared statement
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('\n').toStdString();
    EXPECT_EQ(ui->beeps, 0);
}

TEST_P(SearchFieldRowsTest, RepeatedAmountsEachShowTheirOwnText) {
    QList<TrackingDatabase::Reading> readings;
    for (const QVariant& amount : {QVariant(5.5), QVariant(45), QVariant(5.5), QVariant(0.25), QVariant(45), QVariant()})
        readings.append({"2026-02-01 10:00:00", amount, "Distance", "Running", "Low", ""});
    SearchedTracking repeated(GetParam(), readings);
    BoundTestWindow window(repeated.database);
    ASSERT_TRUE(window.waitForOpening());
    window.search->setText("2026-02");
    QStringList amounts;
    for (int row = 0; row < window.list->RowCount(); ++row) amounts << window.list->CellTextAt(row, 1);
    std::sort(amounts.begin(), amounts.end());
    EXPECT_EQ(amounts, (QStringList{"", "0.25", "45", "45", "5.5", "5.5"})) << amounts.join(", ").toStdString();
}

TEST_P(SearchFieldRowsTest, ABackslashIsACharacterLikeAnyOther) {
    QList<TrackingDatabase::Reading> readings;
    for (const char* date : {"C:\\temp", "C:/temp", "C:temp", "C:\\\\temp", "C:!temp"})
        readings.append({date, 1, "Steps", "Walking", "Low", ""});
    SearchedTracking paths(GetParam(), readings);
    BoundTestWindow window(paths.database);
    ASSERT_TRUE(window.waitForOpening());
    const struct {
        const char* typed;
        QStringList found;
    } searches[] = {
        {"C:\\", {"C:\\\\temp", "C:\\temp"}},
        {"C:\\t", {"C:\\temp"}},
        {"c:\\temp", {"C:\\temp"}},
        {"C:\\\\", {"C:\\\\temp"}},
        {"C:\\%", {"C:\\\\temp", "C:\\temp"}},  // "%" and "_" stay wildcards after a backslash too
        {"C:_t", {"C:!temp", "C:/temp", "C:\\temp"}},
        // Nor is any other character special, whatever a server's LIKE escapes with.
        {"C:!", {"C:!temp"}},
        {"C:!_e", {"C:!temp"}},
    };
    for (const auto& search : searches) {
        window.search->setText(search.typed);
        QStringList dates;
        for (int row = 0; row < window.list->RowCount(); ++row) dates << window.list->CellTextAt(row, 0);
        dates.sort();
        EXPECT_EQ(dates, search.found) << search.typed << ": " << dates.join(", ").toStdString();
    }
    // The picker tells of the paths it cannot show as dates, and of nothing else.
    for (const QString& message : ui->messages) EXPECT_TRUE(message.startsWith("This record holds")) << message.toStdString();
}

// A searched name the table lacks is searched around while another named column is the table's; when
// none is, the search says which names it was given. A stray comma names no column, and a column named
// in other case is the table's.
TEST_P(SearchFieldRowsTest, ASearchNamingNoColumnOfTheTableIsToldByName) {
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    struct Case {
        const char* columns;
        const char* typed;
        QStringList rows;
        QStringList events;
    };
    const Case cases[] = {
        {"Reading", "5", {}, {"beep", "message: Database Error: The table tracking has no column \"Reading\"."}},
        {"Reading,,Pulse", "5", {},
         {"beep", "message: Database Error: The table tracking has no column \"Reading\" or \"Pulse\"."}},
        {"Amount,Reading", "45", {"2026-01-06 18:00:00 | 45 | Duration"}, {}},
        {"DATETIME,amount,", "45", {"2026-01-06 18:00:00 | 45 | Duration"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        window.search->clear();
        ASSERT_EQ(window.list->RowCount(), 3);
        ui->events.clear();
        window.search->Columns = c.columns;
        window.search->setText(c.typed);
        EXPECT_EQ(window.listRows(), c.rows);
        EXPECT_EQ(ui->events, c.events);
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, SearchFieldRowsTest,
                         ::testing::Values(SearchClass::SQLite, SearchClass::ODBC, SearchClass::PostgreSQL,
                                           SearchClass::MySQL),
                         [](const ::testing::TestParamInfo<SearchClass>& info) { return std::string(nameOf(info.param)); });

TEST(SearchFieldTest, KeysThatWouldSpoilAnOperatorOrARangeAreRefusedWithABeep) {
    struct Case {
        QString text;
        QString key;
        bool refused;
    };
    const Case cases[] = {
        {"10...50", ">", true}, {"10...50", "<", true}, {"1..", "<", true}, {"10.5", ">", false},
        {">5.5", ".", true},    {"<5.", ".", true},     {">5", ".", false}, {"5.5", ".", false},
        {"", ">", false},       {"a", "b", false},
    };
    ScopedRecordingUi ui;
    SearchField field;
    QStringList ownerKeys;
    field.KeyDown = [&](const QString& key) {
        ownerKeys << key;
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text + " + " + c.key).toStdString());
        field.setText(c.text);
        ownerKeys.clear();
        ui->beeps = 0;
        type(&field, c.key);
        EXPECT_EQ(field.text(), c.refused ? c.text : c.text + c.key);
        EXPECT_EQ(ui->beeps, c.refused ? 1 : 0);
        // A refused key never reaches the owner; an accepted one always does.
        EXPECT_EQ(ownerKeys, c.refused ? QStringList() : QStringList{c.key});
    }

    // The owner's answer decides for every key the field does not refuse itself.
    field.setText("");
    field.KeyDown = [](const QString& key) { return key == "x"; };
    type(&field, "axb");
    EXPECT_EQ(field.text(), "ab");
    field.KeyDown = nullptr;
    type(&field, "x");
    EXPECT_EQ(field.text(), "abx");
    EXPECT_TRUE(ui->messages.isEmpty());
}

TEST(SearchFieldTest, TheHintNamesTheSearchedColumns) {
    ScopedRecordingUi ui;
    TrackingDatabase db(TrackingDatabase::SQLite, {});
    BoundTestWindow window(db.database);  // its list shows DateTime,Amount,MeasureType
    struct Case {
        QString columns;
        QString prefix;
        QString hint;
    };
    const Case cases[] = {
        {"DateTime,Reading", "Search", "Search: DateTime, Reading"},
        {" Date Time , Amount", "Find", "Find: DateTime, Amount"},
        {"", "Search", "Search: DateTime, Amount, MeasureType"},
    };
    for (const Case& c : cases) {
        window.search->Columns = c.columns;
        window.search->HintPrefix = c.prefix;
        window.search->UpdateHint();
        EXPECT_EQ(window.search->placeholderText(), c.hint);
    }
    // Without a connection or its list an empty Columns leaves the hint as it is.
    SearchField unbound;
    unbound.setPlaceholderText("as it was");
    unbound.UpdateHint();
    EXPECT_EQ(unbound.placeholderText(), "as it was");
    QWidget lonely;
    auto* connection = new TableConnection(&lonely);
    connection->Table = "tracking";
    auto* field = new SearchField(&lonely);
    field->setPlaceholderText("as it was");
    field->Bind({connection});
    field->UpdateHint();
    EXPECT_EQ(field->placeholderText(), "as it was");
}

TEST(SearchFieldTest, BindingTakesTheConnectionOfItsTableOnce) {
    QWidget window;
    auto* readings = new TableConnection(&window);
    readings->Table = "Readings";
    auto* tracking = new TableConnection(&window);
    tracking->Table = "main.Tracking";

    SearchField named;
    named.Table = "MAIN.TRACKING";
    named.Bind({readings, tracking});
    EXPECT_EQ(named.Connector, tracking);
    named.Bind({readings});
    EXPECT_EQ(named.Connector, tracking);

    SearchField unnamed;
    unnamed.Bind({readings, tracking});
    EXPECT_EQ(unnamed.Connector, readings);
    EXPECT_EQ(unnamed.Table, "Readings");

    // No prefix is taken off: "Tracking" is not "main.Tracking".
    SearchField unserved;
    unserved.Table = "Tracking";
    EXPECT_THROW(unserved.Bind({readings, tracking}), NilObjectException);
    EXPECT_EQ(unserved.Connector, nullptr);
}

// A database of a class the search does not know, working on an SQLite file.
class OtherKindOfDatabase : public Database {
public:
    explicit OtherKindOfDatabase(std::shared_ptr<Database> inner) : inner_(std::move(inner)) {}
    void Connect() override { inner_->Connect(); }
    bool IsConnected() const override { return inner_->IsConnected(); }
    void Close() override { inner_->Close(); }
    void ExecuteSQL(const QString& sql, const QVariantList& values) override { inner_->ExecuteSQL(sql, values); }
    std::unique_ptr<RowSet> SelectSQL(const QString& sql, const QVariantList& values) override {
        return inner_->SelectSQL(sql, values);
    }
    std::unique_ptr<PreparedStatement> Prepare(const QString& sql) override { return inner_->Prepare(sql); }
    std::unique_ptr<RowSet> TableColumns(const QString& table) override { return inner_->TableColumns(table); }
    bool InTransaction() override { return inner_->InTransaction(); }

private:
    std::shared_ptr<Database> inner_;
};

TEST(SearchFieldTest, EachFailureIsReportedByItsCodeWithOrWithoutTheOwnersAnswer) {
    enum class Answer { NotImplemented, Empty, Own };
    struct Failure {
        const char* what;
        int code;  // -1: no message, only a beep
        QString builtIn;
        std::function<void(BoundTestWindow&)> cause;
    };
    const Failure failures[] = {
        {"not bound", 1, "The Connector is nil.",
         [](BoundTestWindow& w) { w.search->Connector = nullptr; }},
        {"no results list", 2, "The BoundQueryRowsListBox is nil.",
         [](BoundTestWindow& w) { w.connection->BindListBoxControl(nullptr); }},
        // The search reads the table of its connection, which serves the field's table.
        {"no table", 0, "Database Error: no such table: nosuch",
         [](BoundTestWindow& w) { w.connection->Table = "nosuch"; }},
        // The statement of the earlier search (its rows began with "Run") is never run again.
        {"a database of another class", 0, "Database Error: Searching is not supported on this kind of database.",
         [](BoundTestWindow& w) {
             w.connection->Connection = std::make_shared<OtherKindOfDatabase>(w.connection->Connection);
         }},
        {"no database", -1, "", [](BoundTestWindow& w) { w.connection->Connection = nullptr; }},
    };
    for (const Failure& failure : failures) {
        for (const Answer answer : {Answer::NotImplemented, Answer::Empty, Answer::Own}) {
            SCOPED_TRACE(QStringLiteral("%1, answer %2").arg(failure.what).arg(int(answer)).toStdString());
            ScopedRecordingUi ui;
            TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
            BoundTestWindow window(db.database);
            ASSERT_TRUE(window.waitForOpening());
            QueryRowsListBox* list = window.list;
            window.search->Columns = "DateTime,Amount,Activity";
            window.search->setText("Run");
            ASSERT_EQ(list->RowCount(), 1);
            QList<int> codes;
            if (answer != Answer::NotImplemented)
                window.search->Error = [&](int code) {
                    codes << code;
                    return answer == Answer::Own ? QStringLiteral("Own text %1").arg(code) : QString();
                };
            ui->events.clear();

            failure.cause(window);
            window.search->setText("Cyc");
            if (!window.search->Connector) window.search->Search();  // an unbound field searches only when asked

            // The list is emptied before the query runs; without a connection or list nothing is emptied.
            EXPECT_EQ(list->RowCount(), failure.code == 1 || failure.code == 2 ? 1 : 0);
            QStringList expected;
            if (failure.code != 0) expected << "beep";  // a missing object beeps at once
            if (failure.code >= 0) {
                if (answer == Answer::NotImplemented) expected << "beep" << "message: " + failure.builtIn;
                if (answer == Answer::Own) expected << "beep" << QStringLiteral("message: Own text %1").arg(failure.code);
            }
            EXPECT_EQ(ui->events, expected) << ui->events.join(", ").toStdString();
            EXPECT_EQ(codes, failure.code >= 0 && answer != Answer::NotImplemented ? QList<int>{failure.code} : QList<int>());
        }
    }
}

TEST(SearchFieldTest, AListThatCannotBeFilledSaysWhy) {
    ScopedRecordingUi ui;
    TrackingDatabase db(TrackingDatabase::SQLite, TrackingDatabase::sampleReadings());
    db.database->ExecuteSQL("ALTER TABLE tracking RENAME COLUMN measuretype TO kind");  // the list shows measuretype
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    EXPECT_EQ(window.list->RowCount(), 0);
    EXPECT_EQ(ui->events, (QStringList{"beep", "message: Database Error: The row has no column \"measuretype\"."}));
}

TEST(SearchFieldTest, AnUnboundFieldOnlyTellsItsOwner) {
    ScopedRecordingUi ui;
    SearchField field;
    int told = 0;
    QObject::connect(&field, &SearchField::TextChanged, [&] { ++told; });
    type(&field, "ab");
    field.setText("");
    EXPECT_EQ(told, 3);
    EXPECT_TRUE(ui->events.isEmpty());
}

}  // namespace

// A key handler of the owner that fails stops at the field: the failure is shown,
// the key is kept out of the text and nothing unwinds through the event code.
TEST(SearchFieldBoundaryTest, AFailingKeyHandlerIsShownAndTheKeyKeptOut) {
    ScopedRecordingUi ui;
    FormBind::SearchField field;
    field.KeyDown = [](const QString&) -> bool { throw DatabaseException(0, "no key today"); };
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&field, &press);
    EXPECT_EQ(field.text(), "");
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].contains("no key today")) << ui->messages[0].toStdString();
}
