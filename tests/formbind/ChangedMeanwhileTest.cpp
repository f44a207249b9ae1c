// A reading that another program (or a second copy of Vantrel) changes while the form
// shows it: Done and Delete store nothing over the change, tell so once, and show the
// reading as it is stored now. A rewrite of the same values is no change.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

const QString kNotSaved = "Error: Another program changed this record since it was shown; your changes were not "
                          "saved. The record is shown as it is stored now.";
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

TEST_P(ChangedMeanwhileTest, DoneStoresNothingOverAChangeAndShowsTheReadingAsStoredNow) {
    struct Case {
        const char* when;
        bool duringEdit;
        QString amount;
    };
    for (const Case& c : {Case{"before the edit", false, "309"}, Case{"during the edit", true, "310"}}) {
        SCOPED_TRACE(c.when);
        ui->messages.clear();
        const QString change = "UPDATE tracking SET amount = " + c.amount + " WHERE id = 1";
        if (!c.duringEdit) elsewhere(change);
        window.press("Edit");
        window.txtComments->setText("Copy B's comment");
        if (c.duringEdit) elsewhere(change);
        window.press("Edit");

        EXPECT_EQ(ui->messages, QStringList{kNotSaved});
        EXPECT_EQ(db.stored(1, "amount").toDouble(), c.amount.toDouble());
        EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");
        EXPECT_EQ(window.numAmount->text(), c.amount);
        EXPECT_EQ(window.txtComments->text(), "Morning run");
        EXPECT_EQ(window.listRows().first(), "2026-01-05 07:30:00 | " + c.amount + " | Distance");
        expectBrowsing();
    }

    // Decided again, the edit is stored; so is the next one, with no new showing between.
    ui->messages.clear();
    for (const QString comment : {"Copy B's comment", "And once more"}) {
        window.press("Edit");
        window.txtComments->setText(comment);
        window.press("Edit");
        EXPECT_EQ(db.stored(1, "comment").toString(), comment);
    }
    EXPECT_EQ(db.stored(1, "amount").toDouble(), 310);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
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

}  // namespace
