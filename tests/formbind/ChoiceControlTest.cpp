// Combo box, popup menu and radio group filling their choices from the distinct values of a column.
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/ComboBox.h"
#include "formbind/controls/PopupMenu.h"
#include "formbind/controls/RadioGroup.h"
#include "platform/db/MemoryRowSet.h"
#include "platform/Exceptions.h"
#include "tests/formbind/RecordingSQLiteDatabase.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

// The table and the column are named as the table spells them, quoted.
const QString kActivities = "SELECT DISTINCT \"activity\" FROM \"tracking\" ORDER BY \"activity\"";
// %1 is filled with the control's display name, or with its object name when the display name is
// empty, as the failure cases below expect.
const QString kFailure = "An error occurred attempted to populate the %1 menu.";

// Rows that a database hands over until it fails after `good` of them.
class FailingRowSet : public MemoryRowSet {
public:
    // Each value becomes a one-column row in the given order; `good` is the number of rows the set
    // hands over before the next move throws.
    FailingRowSet(const QStringList& values, int good)
        : MemoryRowSet({"Activity"}, {5}, rowsOf(values)), good_(good) {}

protected:
    // `read_` counts moves. The first row is current without a move, so with good = 2 the first
    // move reaches the second row and the second move throws before moving. The third value is
    // never read.
    void advance() override {
        if (++read_ >= good_) throw DatabaseException(1, "The connection was lost.");
        MemoryRowSet::advance();
    }

private:
    // One single-value row per value, keeping the values' order, so the fill sees the rows exactly
    // as listed.
    static QVector<QVariantList> rowsOf(const QStringList& values) {
        QVector<QVariantList> rows;
        for (const QString& value : values) rows << QVariantList{value};
        return rows;
    }
    // Threshold compared with the count of moves; a value of 1 throws on the first move, leaving
    // only the first row read.
    int good_;
    int read_ = 0;
};

// A table of readings with repeated, unordered and empty activities, and a table connection over it.
class ChoicePopulation : public ::testing::Test {
protected:
    // The connection names the tracking table and shares the recording database. The extra table
    // is created but left empty, so a fill from it finds no rows without failing.
    ChoicePopulation() {
        connection.Table = "tracking";
        connection.Connection = database;
        database->ExecuteSQL("CREATE TABLE unused (name TEXT)");
    }

    // Five readings that differ only in activity: one repeat, one empty and none in order.
    // DISTINCT ... ORDER BY therefore yields "", Cycling, Running, Walking.
    static QList<TrackingDatabase::Reading> readings() {
        QList<TrackingDatabase::Reading> readings;
        for (const char* activity : {"Walking", "Running", "Walking", "", "Cycling"})
            readings << TrackingDatabase::Reading{"2026-01-05 07:30:00", 1, "Distance", activity, "Low", ""};
        return readings;
    }

    // The window owns the new control and deletes it with itself. Column and AutoPopulate are set
    // here; nothing is asked of the database until bind.
    template <typename Control>
    Control* choice(const char* name, const char* column) {
        auto* control = new Control(&window);
        control->setObjectName(name);
        control->Column = column;
        control->AutoPopulate = true;
        return control;
    }

    // Binds the control against a list holding only this connection.
    void bind(BindableWithData* control) { control->Bind({&connection}); }
    // The statements that selected choices, without those that looked up the table's columns.
    QStringList choiceSelects() const { return database->selects.filter(QRegularExpression("^SELECT DISTINCT")); }

    // Members are built in declaration order, so the recording UI is in place before anything can
    // report.
    ScopedRecordingUi ui;
    TrackingDatabase tracking{TrackingDatabase::SQLite, readings()};
    // The database opens the file that `tracking` created, so it must be declared after
    // `tracking`.
    std::shared_ptr<RecordingSQLiteDatabase> database = std::make_shared<RecordingSQLiteDatabase>(tracking.file);
    TableConnection connection;
    // Declared last so it is destroyed first, deleting its controls while the connection is still
    // alive.
    QWidget window;
};

// Combo boxes and popup menus are both passed here, so both are QComboBoxes; rows are returned in
// list order.
QStringList rowsOf(const QComboBox& box) {
    QStringList rows;
    for (int i = 0; i < box.count(); ++i) rows << box.itemText(i);
    return rows;
}

// Button captions in button order.
QStringList captionsOf(const RadioGroup& group) {
    QStringList captions;
    for (int i = 0; i < group.Count(); ++i) captions << group.ItemAt(i)->text();
    return captions;
}

// --- Combo box and popup menu ----------------------------------------------------------

template <typename Control>
class ListPopulation : public ChoicePopulation {};
using ListControls = ::testing::Types<ComboBox, PopupMenu>;
// Each typed test below runs once with ComboBox and once with PopupMenu.
TYPED_TEST_SUITE(ListPopulation, ListControls);

// A single SELECT fills the list with the empty value first. No row is selected and no selection
// change is signalled. The table and column the fill used are recorded on the control.
TYPED_TEST(ListPopulation, AnEmptyListFillsOnceFromItsColumnInOrderSelectingNothing) {
    auto* list = this->template choice<TypeParam>("cmbActivity", "Activity");
    int changes = 0;
    QObject::connect(list, &TypeParam::SelectionChanged, [&] { ++changes; });
    this->bind(list);
    EXPECT_EQ(this->choiceSelects(), QStringList{kActivities});
    EXPECT_EQ(rowsOf(*list), (QStringList{"", "Cycling", "Running", "Walking"}));
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(list->AutoPopulateTable, "tracking");
    EXPECT_EQ(list->AutoPopulateColumn, "Activity");

    // The list now holds rows, so binding again asks nothing: still one SELECT and four rows.
    this->bind(list);
    EXPECT_EQ(this->choiceSelects().size(), 1);
    EXPECT_EQ(list->count(), 4);
}

// Items added before binding stop the fill. AutoPopulateTable and AutoPopulateColumn stay empty,
// so they are set only when a fill runs.
TYPED_TEST(ListPopulation, ADesignTimeListIsKeptAndNothingIsAsked) {
    auto* list = this->template choice<TypeParam>("cmbActivity", "Activity");
    list->addItems({"Low", "High"});
    this->bind(list);
    EXPECT_TRUE(this->database->selects.isEmpty());
    EXPECT_EQ(rowsOf(*list), (QStringList{"Low", "High"}));
    EXPECT_TRUE(list->AutoPopulateTable.isEmpty());
    EXPECT_TRUE(list->AutoPopulateColumn.isEmpty());
}

// The table `unused` has no rows, so each bind finds the list still empty and asks again: two
// identical SELECTs. An empty result is no failure and makes neither beep nor message.
TYPED_TEST(ListPopulation, AnotherTableAndColumnFillTheListAndAnEmptyResultIsTriedAgain) {
    auto* list = this->template choice<TypeParam>("cmbName", "Activity");
    list->AutoPopulateTable = "unused";
    list->AutoPopulateColumn = "name";
    this->bind(list);
    this->bind(list);
    EXPECT_EQ(this->choiceSelects(), QStringList(2, "SELECT DISTINCT \"name\" FROM \"unused\" ORDER BY \"name\""));
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(this->ui->events.isEmpty());
}

// With no Error callback the built-in text is used; a callback's text replaces it; a callback
// returning an empty string silences both the beep and the message.
TYPED_TEST(ListPopulation, AFailedQueryIsReportedByTheOwnersAnswerOrTheBuiltInText) {
    struct Case {
        const char* displayName;
        std::function<QString()> error;
        QStringList events;
    };
    const Case cases[] = {
        {"", nullptr, {"beep", "message: " + kFailure.arg("cmbMissing")}},
        {"Activity list", nullptr, {"beep", "message: " + kFailure.arg("Activity list")}},
        {"", [] { return QString("No activities"); }, {"beep", "message: No activities"}},
        {"", [] { return QString(); }, {}},
    };
    // Events are cleared per case, and each case binds a fresh control, so each expectation covers
    // only its own failure.
    for (const Case& c : cases) {
        this->ui->events.clear();
        auto* list = this->template choice<TypeParam>("cmbMissing", "Missing");
        list->DisplayName = c.displayName;
        list->Error = c.error;
        // The failed query is reported, not thrown out of the binding.
        EXPECT_NO_THROW(this->bind(list));
        EXPECT_EQ(this->ui->events, c.events) << c.displayName;
        EXPECT_EQ(list->count(), 0);
    }
}

// Column lookups go to the real SQLite database; only the choice SELECT gets the row set that
// fails after two rows.
TYPED_TEST(ListPopulation, RowsReadBeforeAFailureStay) {
    this->database->answer = [this](const QString& sql) -> std::unique_ptr<RowSet> {
        if (!sql.startsWith("SELECT DISTINCT")) return this->database->SQLiteDatabase::SelectSQL(sql);
        return std::make_unique<FailingRowSet>(QStringList{"Aerobics", "Boxing", "Cycling"}, 2);
    };
    auto* list = this->template choice<TypeParam>("cmbActivity", "Activity");
    this->bind(list);
    EXPECT_EQ(rowsOf(*list), (QStringList{"Aerobics", "Boxing"}));
    EXPECT_EQ(this->ui->messages, QStringList{kFailure.arg("cmbActivity")});
}

// With no database the binding throws rather than reporting, unlike a failing query.
TYPED_TEST(ListPopulation, NoDatabaseFailsTheBinding) {
    this->connection.Connection.reset();
    auto* unconnected = this->template choice<TypeParam>("cmbIntensity", "Intensity");
    EXPECT_THROW(this->bind(unconnected), NilObjectException);
}

// The typed text "Hiking" survives the fill, and filling emits no TextChanged.
TEST_F(ChoicePopulation, AComboBoxKeepsItsTextAndReportsNoChangeWhileItFills) {
    auto* box = choice<ComboBox>("cmbActivity", "Activity");
    box->setText("Hiking");
    int textChanges = 0;
    QObject::connect(box, &ComboBox::TextChanged, [&] { ++textChanges; });
    bind(box);
    EXPECT_EQ(box->count(), 4);
    EXPECT_EQ(box->Text(), "Hiking");
    EXPECT_EQ(textChanges, 0);
    // A typed text that is no row of the list is a value; a popup menu without a selection has none.
    EXPECT_TRUE(box->HasValue());
    auto* menu = choice<PopupMenu>("popActivity", "Activity");
    bind(menu);
    EXPECT_FALSE(menu->HasValue());
    // The match ignores case: "running" selects the stored "Running".
    menu->SelectRowWithText("running");
    EXPECT_EQ(menu->SelectedRowText(), "Running");
    EXPECT_TRUE(menu->HasValue());
}

// --- Radio group -------------------------------------------------------------------------

class RadioGroupPopulation : public ChoicePopulation {
protected:
    // The captions are added as rows before binding, which decides whether the group counts as a
    // placeholder.
    RadioGroup* group(const QStringList& designed) {
        auto* control = choice<RadioGroup>("rgActivity", "Activity");
        for (const QString& caption : designed) control->AddRow(caption);
        return control;
    }
};

// A single designed button is replaced by one button per distinct value, in order, with none
// selected and no selection change signalled.
TEST_F(RadioGroupPopulation, ThePlaceholderMakesWayForOneButtonPerValueInOrder) {
    RadioGroup* activities = group({"Placeholder"});
    int changes = 0;
    QObject::connect(activities, &RadioGroup::SelectionChanged, [&] { ++changes; });
    bind(activities);
    EXPECT_EQ(choiceSelects(), QStringList{kActivities});
    EXPECT_EQ(captionsOf(*activities), (QStringList{"", "Cycling", "Running", "Walking"}));
    EXPECT_EQ(activities->SelectedIndex(), -1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(activities->AutoPopulateTable, "tracking");
    EXPECT_EQ(activities->AutoPopulateColumn, "Activity");
}

// Two designed buttons, or none, leave the group as designed: no SELECT is issued and nothing is
// recorded.
TEST_F(RadioGroupPopulation, AGroupOfOtherThanOneButtonIsLeftAsDesigned) {
    RadioGroup* designed = group({"Low", "High"});
    RadioGroup* empty = group({});
    bind(designed);
    bind(empty);
    EXPECT_TRUE(database->selects.isEmpty());
    EXPECT_EQ(captionsOf(*designed), (QStringList{"Low", "High"}));
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_TRUE(designed->AutoPopulateTable.isEmpty() && designed->AutoPopulateColumn.isEmpty());
}

// Every load, edit and save of the table connection binds the window again; a group whose
// column holds one value used to drop its button and build it anew each time, losing the selection.
TEST_F(RadioGroupPopulation, BindingAgainNeverRebuildsTheButtons) {
    // With every intensity Low, the fill leaves exactly one button, the same count as a
    // placeholder group. The second bind is checked on that case.
    database->ExecuteSQL("UPDATE tracking SET intensity = 'Low'");
    auto* intensity = choice<RadioGroup>("rgIntensity", "Intensity");
    intensity->AddRow("Placeholder");
    bind(intensity);
    ASSERT_EQ(captionsOf(*intensity), QStringList{"Low"});
    // The pointer is kept to check that the same button object is still there after binding again.
    QRadioButton* low = intensity->ItemAt(0);
    intensity->setSelectedIndex(0);

    // Binding again issues no SELECT, keeps the same button object and keeps the selection at
    // index 0.
    bind(intensity);
    EXPECT_EQ(choiceSelects().size(), 1);
    ASSERT_EQ(intensity->Count(), 1);
    EXPECT_EQ(intensity->ItemAt(0), low);
    EXPECT_EQ(intensity->SelectedIndex(), 0);
}

// The table `missing` makes the query fail. The placeholder is removed anyway, leaving zero
// buttons; a callback returning an empty string silences the report.
TEST_F(RadioGroupPopulation, AFailedQueryLeavesNoButtonsAndIsReported) {
    struct Case {
        std::function<QString()> error;
        QStringList events;
    };
    const Case cases[] = {
        {nullptr, {"beep", "message: " + kFailure.arg("Activities")}},
        {[] { return QString(); }, {}},
    };
    for (const Case& c : cases) {
        ui->events.clear();
        RadioGroup* activities = group({"Placeholder"});
        activities->DisplayName = "Activities";
        activities->AutoPopulateTable = "missing";
        activities->Error = c.error;
        EXPECT_NO_THROW(bind(activities));
        EXPECT_EQ(ui->events, c.events);
        EXPECT_EQ(activities->Count(), 0);
    }
}

// Column stays "Activity" while AutoPopulateColumn names MeasureType. Every reading is Distance,
// so one button results.
TEST_F(RadioGroupPopulation, TheButtonsMayComeFromAnotherColumnThanTheOneSaved) {
    RadioGroup* measured = group({"Placeholder"});
    measured->AutoPopulateColumn = "MeasureType";
    bind(measured);
    EXPECT_EQ(captionsOf(*measured), QStringList{"Distance"});
    // The bound entry still saves the activity column, recorded in the table's lowercase spelling.
    EXPECT_EQ(connection.BoundEntryControls().constLast().Column, "activity");
}

}  // namespace
