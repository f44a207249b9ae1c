// Choices filled from columns named by an SQL word or with a blank, named by the control in
// other case than the table spells them: each list holds the column's values, and a fill that
// fails is told once, however often the window's controls are bound again.
#include "formbind/controls/ComboBox.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/RecordingUiServices.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class ChoiceColumnNamesTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    void SetUp() override {
        Database& database = *db.database;
        const char* counted = GetParam() == TrackingDatabase::SQLite       ? "INTEGER PRIMARY KEY"
                              : GetParam() == TrackingDatabase::PostgreSQL ? "SERIAL PRIMARY KEY"
                                                                           : "INT AUTO_INCREMENT PRIMARY KEY";
        database.ExecuteSQL("DROP TABLE IF EXISTS trips");
        database.ExecuteSQL(QString("CREATE TABLE trips (id %1, %2 TEXT, %3 TEXT)")
                                .arg(counted, database.QuoteColumn("from"), database.QuoteColumn("Group By")));
        for (const auto& [from, group] : {std::pair{"Oslo", "north"}, {"Bergen", "west"}, {"Oslo", "east"}})
            database.ExecuteSQL(QString("INSERT INTO trips (%1, %2) VALUES (%3, %4)")
                                    .arg(database.QuoteColumn("from"), database.QuoteColumn("Group By"),
                                         database.Placeholder(1), database.Placeholder(2)),
                                {from, group});
    }

    ComboBox* choices(const char* name, const char* column) {
        auto* box = window.add<ComboBox>(name, column);
        box->AutoPopulate = true;
        return box;
    }
    static QStringList offered(const ComboBox& box) {
        QStringList rows;
        for (int i = 0; i < box.count(); ++i) rows << box.itemText(i);
        return rows;
    }

    TrackingDatabase db{GetParam(), {}};
    ScopedRecordingUi ui;
    ValueControlWindow window{db.database, "trips", "from"};
};

TEST_P(ChoiceColumnNamesTest, ChoicesComeFromAColumnNamedByAnSqlWordOrWithABlank) {
    ComboBox* from = choices("cmbFrom", "From");
    ComboBox* group = choices("cmbGroup", "group by");
    ASSERT_TRUE(window.open());
    EXPECT_EQ(offered(*from), (QStringList{"Bergen", "Oslo"}));
    EXPECT_EQ(offered(*group), (QStringList{"east", "north", "west"}));
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// Every load, edit, save and new row binds the window's controls again, and each binding tries an empty
// list again.
TEST_P(ChoiceColumnNamesTest, AFillThatFailsIsToldOnceWhateverBindsTheControlsAgain) {
    ComboBox* whither = choices("cmbWhither", "from");
    whither->AutoPopulateColumn = "whither";
    ASSERT_TRUE(window.open());
    window.list->setSelectedRowIndex(1);
    window.press("Edit");
    whither->setText("Trondheim");
    window.press("Edit");
    window.press("New");
    window.press("Undo");
    window.list->setSelectedRowIndex(0);
    EXPECT_EQ(ui->events, (QStringList{"beep", "message: An error occurred attempted to populate the cmbWhither menu."}));
    EXPECT_EQ(whither->count(), 0);
    EXPECT_EQ(db.secondConnection()
                  ->SelectSQL("SELECT " + db.database->QuoteColumn("from") + " FROM trips WHERE id = 2")
                  ->ColumnAt(0)
                  .StringValue(),
              "Trondheim");
}

RUN_ON_EVERY_ENGINE(ChoiceColumnNamesTest);

}  // namespace
