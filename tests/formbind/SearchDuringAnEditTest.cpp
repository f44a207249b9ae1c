// Letters typed into the search field while the form holds unsaved changes: every letter stays
// in the field, and the unsaved-changes question comes once, when the typing has paused.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/Wait.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

using namespace FormBind;

namespace {

class SearchDuringAnEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.waitForOpening());
        window.search->Columns = "DateTime,Amount,MeasureType";
        window.list->setSelectedRowIndex(1);
        window.press("Edit");
        window.txtComments->setText("Mine");
        ui->whenShown = [this](const QString&) { textWhenAsked << window.search->text(); };
    }
    void TearDown() override { QGuiApplication::styleHints()->setKeyboardInputInterval(typingPause); }

    // Types as a user does, the window answering between the letters; the typing pauses only
    // after the last letter.
    void typeLikeAUser(const QString& text) {
        QGuiApplication::styleHints()->setKeyboardInputInterval(24 * 3600 * 1000);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i == text.size() - 1) QGuiApplication::styleHints()->setKeyboardInputInterval(0);
            QTest::keyClick(window.search, text[i].toLatin1());
            ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }));
        }
    }

    const int typingPause = QGuiApplication::styleHints()->keyboardInputInterval();
    ScopedRecordingUi ui;
    TrackingDatabase db{TrackingDatabase::SQLite, TrackingDatabase::sampleReadings()};
    BoundTestWindow window{db.database};
    QStringList textWhenAsked;
};

TEST_F(SearchDuringAnEditTest, CancelKeepsTheEditTheListAndItsSelection) {
    const QStringList listed = window.listRows();
    typeLikeAUser("Calo");
    ASSERT_TRUE(waitUntil([this] { return !ui->questions.isEmpty(); }));
    EXPECT_EQ(textWhenAsked, QStringList{"Calo"});
    EXPECT_EQ(ui->questions.first().title, "Unsaved Changes");
    EXPECT_EQ(window.search->text(), "Calo");
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_EQ(ui->questions.size(), 1);
    EXPECT_EQ(window.listRows(), listed);
    EXPECT_EQ(window.list->SelectedRowIndex(), 1);
    EXPECT_EQ(window.txtComments->text(), "Mine");
    EXPECT_TRUE(window.connection->IsEditingRow());
}

TEST_F(SearchDuringAnEditTest, ContinueSearchesForTheWholeText) {
    ui->answers.enqueue(ui::Answer::Action);
    typeLikeAUser("Calo");
    ASSERT_TRUE(waitUntil([this] {
        return window.listRows() == QStringList{"2026-01-07 12:15:00 | 320 | Calories Burned"} &&
               !window.list->IsFilling();
    }));
    EXPECT_EQ(textWhenAsked, QStringList{"Calo"});
    EXPECT_EQ(window.search->text(), "Calo");
    EXPECT_EQ(ui->questions.size(), 1);
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(window.list->SelectedRowIndex(), 0);
    EXPECT_EQ(window.txtComments->text(), "Pool");
    EXPECT_EQ(db.stored(2, "comment").toString(), "");
}

}  // namespace
