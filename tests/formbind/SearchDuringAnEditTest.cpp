// Letters typed into the search field while the form holds unsaved changes: every letter stays
// in the field, and the unsaved-changes question comes once, when the typing has paused, and after
// a write or another question; left another way meanwhile, the edit asks nothing more and the
// search runs once.
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/Wait.h"

#include <QFile>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <functional>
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

    // Types as a user does, the window answering between the letters; the typing pauses only after
    // the last letter, and the pause ends at the window's next turn.
    void typeLikeAUser(const QString& text) {
        QGuiApplication::styleHints()->setKeyboardInputInterval(24 * 3600 * 1000);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (i == text.size() - 1) QGuiApplication::styleHints()->setKeyboardInputInterval(0);
            QTest::keyClick(window.search, text[i].toLatin1());
            if (i < text.size() - 1) {
                ASSERT_TRUE(handlePostedEvents());
            }
        }
    }
    QStringList questionTitles() {
        QStringList titles;
        for (const ui::Question& question : ui->questions) titles << question.title;
        return titles;
    }

    const QStringList caloRows{"2026-01-07 12:15:00 | 320 | Calories Burned"};

    const int typingPause = QGuiApplication::styleHints()->keyboardInputInterval();
    ScopedRecordingUi ui;
    TrackingDatabase db{TrackingDatabase::SQLite, TrackingDatabase::sampleReadings()};
    BoundTestWindow window{db.database};
    QStringList textWhenAsked;
};

// Cancel keeps the edit, an edited reading's or a new one's with values typed; the list shows what
// the search finds, selecting nothing while the edit goes on, and still after Undo ends it.
TEST_F(SearchDuringAnEditTest, CancelKeepsTheEditAndTheListShowsWhatTheSearchFinds) {
    const struct {
        const char* what;
        std::function<void()> enter;
    } edits[] = {
        {"an edited reading", [] {}},
        {"a new reading with values typed",
         [this] {
             window.press("Undo");
             window.press("New");
             window.txtComments->setText("Mine");
         }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.enter();
        ui->questions.clear();
        textWhenAsked.clear();
        typeLikeAUser("Calo");
        ASSERT_TRUE(waitUntil([this] { return !window.connection->IsSearchWaiting() && !window.list->IsFilling(); }));
        ASSERT_TRUE(handlePostedEvents());
        EXPECT_EQ(textWhenAsked, QStringList{"Calo"});
        EXPECT_EQ(questionTitles(), QStringList{"Unsaved Changes"});
        EXPECT_EQ(window.search->text(), "Calo");
        EXPECT_EQ(window.listRows(), caloRows);
        EXPECT_EQ(window.list->SelectedRowCount(), 0);
        EXPECT_EQ(window.txtComments->text(), "Mine");
        EXPECT_TRUE(window.connection->IsEditingRow());
        window.press("Undo");
        ASSERT_TRUE(handlePostedEvents());
        EXPECT_EQ(window.listRows(), caloRows);
        EXPECT_EQ(ui->questions.size(), 1);
        window.search->clear();
        ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }));
        window.list->setSelectedRowIndex(1);
        window.press("Edit");
        window.txtComments->setText("Mine");
    }
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

// A new reading with nothing typed holds nothing to lose: the search runs as typed, asking nothing,
// and its rows leave the new reading as it is.
TEST_F(SearchDuringAnEditTest, AnEmptyNewReadingAsksNothingAndTheSearchRuns) {
    window.press("Undo");
    window.press("New");
    typeLikeAUser("Calo");
    ASSERT_TRUE(waitUntil([this] { return !window.connection->IsSearchWaiting() && !window.list->IsFilling(); }));
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_TRUE(ui->questions.isEmpty());
    EXPECT_EQ(window.listRows(), caloRows);
    EXPECT_EQ(window.list->SelectedRowCount(), 0);
    EXPECT_TRUE(window.connection->IsNewRowPending());
}

// The typing pauses while a message waits, one the form shows as Undo fails: the held search's
// question waits for it too.
TEST_F(SearchDuringAnEditTest, TheQuestionWaitsForAFailedUndosMessage) {
    typeLikeAUser("Calo");
    ASSERT_TRUE(QFile::remove(db.file));
    qsizetype questionsDuringTheMessage = -1;
    ui->whenShown = [&](const QString& event) {
        if (!event.startsWith("message: ") || questionsDuringTheMessage >= 0) return;
        ASSERT_TRUE(handlePostedEvents());
        questionsDuringTheMessage = ui->questions.size();
    };
    window.press("Undo");
    ASSERT_EQ(ui->messages.size(), 1);
    EXPECT_TRUE(ui->messages[0].startsWith("Error: The row changes could not be undone.")) << ui->messages[0].toStdString();
    EXPECT_EQ(questionsDuringTheMessage, 0);
}

// The typing goes on past a search run at once: no search held before it runs later.
TEST_F(SearchDuringAnEditTest, ASearchRunAtOnceLeavesNoHeldSearchBehind) {
    QGuiApplication::styleHints()->setKeyboardInputInterval(24 * 3600 * 1000);
    for (const char letter : {'C', 'a', 'l'}) QTest::keyClick(window.search, letter);
    EXPECT_TRUE(window.connection->IsSearchWaiting());
    window.press("Undo");
    QTest::keyClick(window.search, 'o');
    EXPECT_FALSE(window.connection->IsSearchWaiting());
    ASSERT_TRUE(waitUntil([this] { return !window.list->IsFilling(); }));
    EXPECT_EQ(window.listRows(), caloRows);
    EXPECT_TRUE(ui->questions.isEmpty());
}

// New is pressed before the typing has paused, and Continue answered: the search typed runs once
// the typing pauses, asking nothing about the empty new reading, and its rows leave it as it is.
TEST_F(SearchDuringAnEditTest, AnEditLeftBeforeThePauseAsksNothingMoreAndTheSearchRuns) {
    typeLikeAUser("Calo");
    ui->answers.enqueue(ui::Answer::Action);
    window.press("New");
    window.txtComments->setText("New one");
    ASSERT_TRUE(waitUntil([this] { return !window.connection->IsSearchWaiting() && !window.list->IsFilling(); }));
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_EQ(questionTitles(), QStringList{"Unsaved Changes"});
    EXPECT_EQ(window.search->text(), "Calo");
    EXPECT_EQ(window.listRows(), caloRows);
    EXPECT_EQ(window.list->SelectedRowCount(), 0);
    EXPECT_TRUE(window.connection->IsNewRowPending());
    EXPECT_EQ(window.txtComments->text(), "New one");
    EXPECT_EQ(db.stored(2, "comment").toString(), "");
}

// The typing's pause ends while another question or a save's write is under way: the held search's
// question waits for it, and is never asked over it.
TEST_F(SearchDuringAnEditTest, TheQuestionWaitsForAQuestionOrAWriteUnderWay) {
    // The delete question, while the window turns: Cancel.
    typeLikeAUser("Calo");
    qsizetype questionsWhileDeleteAsked = -1;
    ui->whenShown = [&](const QString&) {
        if (questionsWhileDeleteAsked >= 0) return;
        ASSERT_TRUE(handlePostedEvents());
        questionsWhileDeleteAsked = ui->questions.size();
    };
    window.press("Delete");
    EXPECT_EQ(questionsWhileDeleteAsked, 1);
    ASSERT_TRUE(waitUntil([this] { return ui->questions.size() == 2; }));
    EXPECT_EQ(questionTitles(), (QStringList{"Delete Record", "Unsaved Changes"}));
    EXPECT_EQ(window.txtComments->text(), "Mine");

    // Done waits for another connection's lock: the question would come during the write. After the
    // save the edit is over, and the search runs asking nothing.
    ui->whenShown = nullptr;
    ui->questions.clear();
    QTest::keyClick(window.search, Qt::Key_Backspace);  // the typing pauses at the window's next turn
    ASSERT_EQ(window.search->text(), "Cal");
    const std::shared_ptr<Database> other = db.secondConnection();
    other->BeginWriteTransaction();
    other->ExecuteSQL("UPDATE tracking SET comment = comment WHERE id = 1");
    qsizetype questionsDuringTheWrite = -1;
    QObject guard;
    QObject::connect(window.connection, &TableConnection::DatabaseWaitChanged, &guard, [&](bool waiting) {
        if (!waiting) return;
        questionsDuringTheWrite = ui->questions.size();
        other->RollbackTransaction();
    });
    window.press("Edit");
    EXPECT_EQ(questionsDuringTheWrite, 0);
    EXPECT_EQ(db.stored(2, "comment").toString(), "Mine");
    ASSERT_TRUE(waitUntil([this] { return !window.connection->IsSearchWaiting() && !window.list->IsFilling(); }));
    EXPECT_TRUE(ui->questions.isEmpty());
    EXPECT_EQ(window.listRows(), caloRows);
}

TEST_F(SearchDuringAnEditTest, ContinueSearchesForTheWholeText) {
    ui->answers.enqueue(ui::Answer::Action);
    typeLikeAUser("Calo");
    ASSERT_TRUE(waitUntil([this] { return window.listRows() == caloRows && !window.list->IsFilling(); }));
    EXPECT_EQ(textWhenAsked, QStringList{"Calo"});
    EXPECT_EQ(window.search->text(), "Calo");
    EXPECT_EQ(ui->questions.size(), 1);
    EXPECT_FALSE(window.connection->IsEditingRow());
    EXPECT_EQ(window.list->SelectedRowIndex(), 0);
    EXPECT_EQ(window.txtComments->text(), "Pool");
    EXPECT_EQ(db.stored(2, "comment").toString(), "");
}

}  // namespace
