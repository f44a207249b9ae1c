// A text holding the character NUL (code 0) is stored whole where the engine's texts can
// hold it, and refused with a message where they cannot (PostgreSQL): never cut short at
// the NUL while the form goes on showing all of it.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/EveryEngine.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"

#include <gtest/gtest.h>

using namespace FormBind;

namespace {

const QString withNul = QStringLiteral("abc") + QChar(0) + QStringLiteral("def");

class TextWithNulTest : public ::testing::TestWithParam<TrackingDatabase::Kind> {
protected:
    void SetUp() override { ASSERT_TRUE(window.waitForOpening()); }

    bool refused() const { return GetParam() == TrackingDatabase::PostgreSQL; }

    // After a Done with the comment holding a NUL: stored whole, or refused with the edit still open.
    void expectStoredWholeOrRefused(qint64 key, const QVariant& commentBefore, qint64 countBefore) {
        EXPECT_EQ(window.txtComments->text(), withNul);
        if (!refused()) {
            EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
            EXPECT_EQ(db.stored(key, "comment").toString(), withNul);
            EXPECT_FALSE(window.connection->IsEditingRow());
            return;
        }
        EXPECT_EQ(ui->messages, QStringList{"Error: PostgreSQL cannot store a text that holds the character NUL "
                                            "(code 0): \"abc\u2400def\"."});
        EXPECT_EQ(db.stored(key, "comment"), commentBefore);
        EXPECT_EQ(db.storedCount(), countBefore);
        EXPECT_TRUE(window.connection->IsEditingRow());
        EXPECT_EQ(window.editCaption(), "Done");
        EXPECT_TRUE(window.txtComments->isEnabled() && !window.txtComments->isReadOnly());
    }

    TrackingDatabase db{GetParam(), TrackingDatabase::sampleReadings()};
    ScopedRecordingUi ui;
    BoundTestWindow window{db.database};
};

TEST_P(TextWithNulTest, AnEditedCommentIsStoredWholeOrRefused) {
    window.list->setSelectedRowIndex(0);
    window.press("Edit");
    window.txtComments->setText(withNul);
    window.press("Edit");
    expectStoredWholeOrRefused(1, "Morning run", 3);
    if (!refused()) return;

    // Without the NUL the same edit is stored.
    ui->messages.clear();
    window.txtComments->setText("abcdef");
    window.press("Edit");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
    EXPECT_EQ(db.stored(1, "comment").toString(), "abcdef");
    EXPECT_FALSE(window.connection->IsEditingRow());
}

TEST_P(TextWithNulTest, ANewReadingsCommentIsStoredWholeOrRefused) {
    window.press("New");
    window.numAmount->setText("3");
    window.cmbMeasureType->setText("Steps");
    window.txtComments->setText(withNul);
    window.press("Edit");
    expectStoredWholeOrRefused(4, "<no row>", 3);
}

RUN_ON_EVERY_ENGINE(TextWithNulTest);

}  // namespace
