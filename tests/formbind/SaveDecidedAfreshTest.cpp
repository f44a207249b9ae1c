// Each Done writes what the form shows against the reading as it was shown, whatever an earlier
// attempt did; and what counts as a change for the write counts the same for Undo and for the
// unsaved-changes question.
#include "formbind/controls/ImageViewer.h"
#include "formbind/controls/NumberField.h"
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/formbind/ValueControlWindow.h"
#include "tests/support/RecordingUiServices.h"

#include <QBuffer>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class SaveDecidedAfreshTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.waitForOpening());
        // The database refuses a comment another reading holds.
        db.database->ExecuteSQL("CREATE UNIQUE INDEX tracking_comment ON tracking (comment)");
    }

    // Sets the amount and comment of the reading being edited, then presses Done.
    void done(const QString& amount, const QString& comment) {
        window.numAmount->setText(amount);
        window.txtComments->setText(comment);
        window.press("Edit");
    }

    // Done is refused with one message; the edit stays open as typed.
    void expectRefused(const QString& amount, const QString& comment) {
        EXPECT_EQ(ui->messages.size(), 1);
        ui->messages.clear();
        EXPECT_TRUE(window.connection->IsEditingRow());
        EXPECT_EQ(window.numAmount->text(), amount);
        EXPECT_EQ(window.txtComments->text(), comment);
    }

    TrackingDatabase db{GetParam(), TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
};

TEST_P(SaveDecidedAfreshTest, ADoneAfterARefusedOneStoresWhatTheFormShowsNow) {
    window.press("Edit");
    done("7", "Pool");
    expectRefused("7", "Pool");

    // The amount put back is the amount as shown: nothing of the refused attempt goes with the next.
    done("5.5", "Evening run");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(db.stored(1, "amount").toDouble(), 5.5);
    EXPECT_EQ(db.stored(1, "comment").toString(), "Evening run");
    EXPECT_EQ(window.numAmount->text(), "5.5");
}

TEST_P(SaveDecidedAfreshTest, EverythingPutBackAfterARefusedDoneEndsTheEditWritingNothing) {
    window.press("Edit");
    done("7", "Pool");
    expectRefused("7", "Pool");

    window.numAmount->setText("5.5");
    window.txtComments->setText("Morning run");
    // As shown again: nothing to undo, and leaving the reading asks nothing.
    EXPECT_FALSE(window.segmentEnabled("Undo"));
    // Another program writes the file meanwhile: a Done that writes nothing does not wait for it.
    db.secondConnection()->ExecuteSQL("UPDATE tracking SET activity = 'Jogging' WHERE id = 1");
    window.press("Edit");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(window.editCaption(), "Edit");
    EXPECT_EQ(db.stored(1, "amount").toDouble(), 5.5);
    EXPECT_EQ(db.stored(1, "comment").toString(), "Morning run");
    // The form shows the reading as stored now.
    EXPECT_EQ(window.cmbActivity->Text(), "Jogging");
    window.list->setSelectedRowIndex(1);
    EXPECT_TRUE(ui->questions.isEmpty());
}

RUN_ON_EVERY_ENGINE(SaveDecidedAfreshTest);

QByteArray jpeg(QColor colour) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A value the user takes away, or a number typed where none was stored, is a change like any other.
class UserChangeTest : public ::testing::Test {
protected:
    UserChangeTest() {
        db.database->ExecuteSQL("ALTER TABLE tracking ADD COLUMN photo BLOB");
        db.database->ExecuteSQL("ALTER TABLE tracking ADD COLUMN laps REAL");
        db.database->ExecuteSQL("UPDATE tracking SET photo = ? WHERE id = 1", {jpeg(Qt::red)});
        photo = window.add<ImageViewer>("imgPhoto", "photo");
        laps = window.add<NumberField>("numLaps", "laps");
    }

    ScopedRecordingUi ui;
    TrackingDatabase db{TrackingDatabase::SQLite, TrackingDatabase::sampleReadings()};
    ValueControlWindow window{db.database};
    ImageViewer* photo;
    NumberField* laps;
};

TEST_F(UserChangeTest, APictureTakenAwayByADropIsAskedAboutAndStoredAsNone) {
    ASSERT_TRUE(window.open());
    ASSERT_TRUE(photo->CurrentImage);
    window.press("Edit");
    QMimeData noPicture;
    noPicture.setText("a reading");
    photo->Event_DropObject(&noPicture, Qt::CopyAction);
    ASSERT_FALSE(photo->CurrentImage);
    EXPECT_TRUE(window.segmentEnabled("Undo"));

    window.list->setSelectedRowIndex(1);  // Cancel
    ASSERT_EQ(ui->questions.size(), 1);
    EXPECT_EQ(ui->questions.first().title, "Unsaved Changes");
    EXPECT_TRUE(window.connection->IsEditingRow());

    window.press("Edit");
    EXPECT_TRUE(db.stored(1, "photo").isNull());
}

TEST_F(UserChangeTest, AZeroTypedWhereNoNumberWasStoredIsStored) {
    ASSERT_TRUE(window.open());
    ASSERT_TRUE(laps->text().isEmpty());
    window.press("Edit");
    laps->setText("0");
    EXPECT_TRUE(window.segmentEnabled("Undo"));
    window.press("Edit");
    const QVariant stored = db.stored(1, "laps");
    EXPECT_FALSE(stored.isNull());
    EXPECT_EQ(stored.toDouble(), 0);
}

}  // namespace
