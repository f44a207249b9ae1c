// A reading that another program (or a second copy of Vantrel) changes while the form
// shows it: Done and Delete store nothing over the change and tell so once. Delete shows
// the reading as it is stored now; Done keeps the edit against it, telling of the values it takes
// that the form can only show with a notice. A rewrite of the same values is no change.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

const QString kNotDeleted = "Error: Another program changed this record since it was shown; it was not deleted. "
                            "The record is shown as it is stored now.";

class ChangedMeanwhileTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    void SetUp() override { ASSERT_TRUE(window.waitForOpening()); }

    void elsewhere(const QString& sql) { db.secondConnection()->ExecuteSQL(sql); }

    // The form browses the reading as stored: read-only, and every command of browsing offered.
    void expectBrowsing() {
        EXPECT_FALSE(window.connection->IsEditingRow());
        EXPECT_FALSE(window.connection->IsTransactionActive());
        EXPECT_TRUE(window.numAmount->isReadOnly());
        EXPECT_FALSE(window.cmbMeasureType->isEnabled());
        EXPECT_EQ(window.editCaption(), "Edit");
        EXPECT_TRUE(window.segmentEnabled("Edit"));
        EXPECT_TRUE(window.segmentEnabled("New"));
        EXPECT_TRUE(window.segmentEnabled("Delete"));
        EXPECT_FALSE(window.segmentEnabled("Undo"));
    }

    TrackingDatabase db{GetParam(), TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
};

// What another program changed is shown where the user changed nothing; what the user typed
// stays, and the edit goes on against the reading as stored now.
TEST_P(ChangedMeanwhileTest, DoneKeepsTheEditAndTakesTheStoredValuesTheUserLeft) {
    struct Case {
        const char* when;
        bool duringEdit;
        QString change;
        QString message;
    };
    const QString keeps = " since it was shown, so your changes were not saved yet. The form shows what is stored "
                          "now where you changed nothing, and keeps what you changed; Done saves your changes.";
    const Case cases[] = {
        {"a column the user left, before the edit", false, "activity = 'Walking'",
         "Error: Another program changed this record's activity" + keeps},
        {"columns the user left and set, during the edit", true, "activity = 'Walking', comment = 'Theirs'",
         "Error: Another program changed this record's activity and comment" + keeps +
             " You changed its comment too: Done stores your value over the stored one."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        elsewhere("UPDATE tracking SET activity = 'Running', comment = 'Morning run', amount = 5.5 WHERE id = 1");
        window.list->setSelectedRowIndex(1);
        window.list->setSelectedRowIndex(0);
        ui->messages.clear();
        if (!c.duringEdit) elsewhere("UPDATE tracking SET " + c.change + " WHERE id = 1");
        window.press("Edit");
        window.numAmount->setText("6");
        window.txtComments->setText("Mine");
        if (c.duringEdit) elsewhere("UPDATE tracking SET " + c.change + " WHERE id = 1");
        window.press("Edit");

        EXPECT_EQ(ui->messages, QStringList{c.message});
        EXPECT_EQ(db.stored(1, "amount").toDouble(), 5.5);
        EXPECT_EQ(db.stored(1, "activity").toString(), "Walking");
        EXPECT_EQ(window.cmbActivity->Text(), "Walking");
        EXPECT_EQ(window.numAmount->text(), "6");
        EXPECT_EQ(window.txtComments->text(), "Mine");
        EXPECT_TRUE(window.connection->IsEditingRow());
        EXPECT_FALSE(window.txtComments->isReadOnly());
        EXPECT_EQ(window.editCaption(), "Done");
        EXPECT_TRUE(window.segmentEnabled("Undo"));

        // The next Done writes the user's changes, and only them, over the reading as stored now.
        window.press("Edit");
        EXPECT_EQ(ui->messages.size(), 1) << ui->messages.join("; ").toStdString();
        EXPECT_FALSE(window.connection->IsEditingRow());
        EXPECT_EQ(db.stored(1, "amount").toDouble(), 6);
        EXPECT_EQ(db.stored(1, "comment").toString(), "Mine");
        EXPECT_EQ(db.stored(1, "activity").toString(), "Walking");
        EXPECT_EQ(window.listRows().first(), "2026-01-05 07:30:00 | 6 | Distance");
        expectBrowsing();
    }
}

// A comment the user typed back to its old value after the other program changed it is still the
// user's: the form shows it, so Done stores it. Undo brings back the reading as stored now.
TEST_P(ChangedMeanwhileTest, AKeptValueIsTheUsersAndUndoShowsTheReadingAsStoredNow) {
    window.press("Edit");
    window.txtComments->setText("Mine");
    elsewhere("UPDATE tracking SET comment = 'Theirs' WHERE id = 1");
    window.press("Edit");
    ASSERT_EQ(ui->messages.size(), 1);
    window.txtComments->setText("Morning run");
    EXPECT_TRUE(window.segmentEnabled("Undo"));
    window.press("Edit");
    EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");

    window.press("Edit");
    window.txtComments->setText("Mine");
    elsewhere("UPDATE tracking SET comment = 'Theirs', amount = 7 WHERE id = 1");
    window.press("Edit");
    ASSERT_EQ(ui->messages.size(), 2);
    window.press("Undo");
    EXPECT_EQ(window.txtComments->text(), "Theirs");
    EXPECT_EQ(window.numAmount->text(), "7");
    EXPECT_EQ(db.stored(1, "comment").toString(), "Theirs");
    expectBrowsing();
}

TEST_P(ChangedMeanwhileTest, DeleteLeavesAChangedReadingAndShowsItAsStoredNow) {
    window.list->setSelectedRowIndex(1);
    elsewhere("UPDATE tracking SET comment = 'Changed elsewhere' WHERE id = 2");
    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");

    EXPECT_EQ(ui->messages, QStringList{kNotDeleted});
    EXPECT_EQ(db.storedCount(), 3);
    EXPECT_EQ(db.stored(2, "comment").toString(), "Changed elsewhere");
    EXPECT_EQ(window.txtComments->text(), "Changed elsewhere");
    EXPECT_EQ(window.list->RowWithTag(2), 1);
    EXPECT_EQ(window.list->SelectedRowIndex(), 1);
    expectBrowsing();

    // Asked again, it is deleted.
    ui->answers.enqueue(ui::Answer::Action);
    window.press("Delete");
    EXPECT_EQ(db.storedCount(), 2);
    EXPECT_EQ(ui->messages.size(), 1);
}

// Another copy saving the reading unchanged, or an engine spelling a stored value another
// way (a number or a text held as bytes), changes nothing the form showed.
TEST_P(ChangedMeanwhileTest, TheSameValuesWrittenAgainAreNoChange) {
    QStringList rewrites{"UPDATE tracking SET amount = 5.50, comment = 'Morning run', "
                         "datetime = '2026-01-05 07:30:00' WHERE id = 1"};
    if (GetParam() == TrackingDatabase::SQLite)
        rewrites << "UPDATE tracking SET amount = CAST('5.50' AS BLOB), comment = CAST('Morning run' AS BLOB) WHERE id = 1";
    for (const QString& rewrite : rewrites) {
        SCOPED_TRACE(rewrite.toStdString());
        window.list->setSelectedRowIndex(1);
        window.list->setSelectedRowIndex(0);
        window.press("Edit");
        window.txtComments->setText("Copy B's comment");
        elsewhere(rewrite);
        window.press("Edit");
        EXPECT_EQ(db.stored(1, "comment").toString(), "Copy B's comment");
        elsewhere("UPDATE tracking SET comment = 'Morning run' WHERE id = 1");
        window.list->setSelectedRowIndex(1);
        window.list->setSelectedRowIndex(0);
        elsewhere(rewrite);
        ui->answers.enqueue(ui::Answer::Action);
        window.press("Delete");
        EXPECT_EQ(db.storedCount(), 2);
        elsewhere("INSERT INTO tracking (id, datetime, amount, measuretype, activity, intensity, comment) VALUES "
                  "(1, '2026-01-05 07:30:00', 5.5, 'Distance', 'Running', 'Moderate', 'Morning run')");
        window.search->Search();
    }
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

RUN_ON_EVERY_ENGINE(ChangedMeanwhileTest);

// A value the form can only show with a notice (bytes that are not text, a date the picker cannot
// show), stored by another program during the edit, is told of as the kept edit takes it into the
// form, before the user may type over it unknowingly: as showing the reading tells of it, once a
// reading, and only where the form shows the value as stored.
TEST(ChangedMeanwhileNoticeTest, AValueAnotherProgramStoredIsToldOfWhenTheKeptEditTakesIt) {
    const auto keptEdit = [](const QString& columns) {
        return "Error: Another program changed this record's " + columns +
               " since it was shown, so your changes were not saved yet. The form shows what is stored now where you "
               "changed nothing, and keeps what you changed; Done saves your changes.";
    };
    const QString notText = "This record's comment holds bytes that are not text, shown as \"\uFFFD\". They are kept "
                            "as stored unless you change the comment; saving a change to it stores \"\uFFFD\" in their "
                            "place.";
    struct Case {
        const char* when;
        const char* before;   // stored before the reading is shown, which tells of it
        const char* during;   // stored by the other program while the user edits
        const char* comment;  // the user's comment, or none
        QStringList told;
    };
    const Case cases[] = {
        {"bytes that are not text in a comment the user left", nullptr, "comment = X'61C32862'", nullptr,
         {keptEdit("comment"), notText}},
        {"a date the picker cannot show", nullptr, "datetime = 'garbage date'", nullptr,
         {keptEdit("datetime"), "This record holds a value that cannot be shown: datetime \"garbage date\". It is kept "
                                "as stored unless you set a new one."}},
        {"bytes that are not text in a comment the user set", nullptr, "comment = X'61C32862'", "Mine",
         {keptEdit("comment") + " You changed its comment too: Done stores your value over the stored one."}},
        {"bytes told of as the reading was shown", "comment = X'61C32862'", "activity = 'Walking'", nullptr,
         {keptEdit("activity")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        TrackingDatabase db{TrackingDatabase::SQLite, TrackingDatabase::sampleReadings()};
        ScopedRecordingUi ui;
        BoundTestWindow window{db.database};
        ASSERT_TRUE(window.waitForOpening());
        if (c.before) {
            db.secondConnection()->ExecuteSQL(QString("UPDATE tracking SET %1 WHERE id = 1").arg(c.before));
            window.list->setSelectedRowIndex(1);
            window.list->setSelectedRowIndex(0);
        }
        ui->messages.clear();

        window.press("Edit");
        window.numAmount->setText("6");
        if (c.comment) window.txtComments->setText(c.comment);
        db.secondConnection()->ExecuteSQL(QString("UPDATE tracking SET %1 WHERE id = 1").arg(c.during));
        window.press("Edit");

        ASSERT_TRUE(window.connection->IsEditingRow());
        EXPECT_EQ(window.numAmount->text(), "6");
        EXPECT_EQ(ui->messages, c.told) << ui->messages.join("\n").toStdString();
        // The next Done stores the edit and tells nothing again.
        window.press("Edit");
        EXPECT_EQ(db.stored(1, "amount").toDouble(), 6);
        EXPECT_EQ(ui->messages, c.told);
    }
}

}  // namespace
