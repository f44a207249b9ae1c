// A comment of any length and any characters is shown and read back exactly: browsing it and
// starting an edit change nothing, and what is typed at its end is saved with the rest.
#include "platform/ui/BlockBreaks.h"
#include "tests/formbind/BoundTestWindow.h"
#include "tests/formbind/TrackingDatabase.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/Wait.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

QString repeated(QStringView piece, qsizetype length) {
    QString text;
    while (text.size() < length) text += piece;
    text.truncate(length);
    return text;
}

// Characters of the comment's document laid out so far.
qsizetype charactersLaidOut(const FormBind::TextArea& area) {
    qsizetype count = 0;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next())
        if (block.layout()->lineCount() > 0) count += block.length();
    return count;
}

struct Comment {
    const char* what;
    QString text;
};

class LongCommentTest : public ::testing::TestWithParam<Comment> {
protected:
    ScopedRecordingUi ui;
};

TEST_P(LongCommentTest, IsShownReadAndSavedExactly) {
    const QString comment = GetParam().text;
    TrackingDatabase db(TrackingDatabase::SQLite, {{"2026-01-05 07:30:00", 5.5, "Distance", "Running", "Moderate", comment}});
    BoundTestWindow window(db.database);
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(window.waitForOpening());
    FormBind::TextArea& area = *window.txtComments;
    EXPECT_TRUE(area.text() == comment);

    // Only what is in sight is laid out, however long the comment: a few thousand characters.
    area.repaint();
    EXPECT_LE(charactersLaidOut(area), 40000);

    // Starting an edit finds nothing changed.
    window.press("Edit");
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_FALSE(window.segmentEnabled("Undo"));

    area.setFocus();
    area.moveCursor(QTextCursor::End);
    for (const QChar c : QStringLiteral(" ok")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&area, &key);
    }
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_TRUE(window.segmentEnabled("Undo"));
    window.press("Edit");
    EXPECT_TRUE(db.stored(1, "comment").toString() == comment + " ok");
    EXPECT_TRUE(area.text() == comment + " ok");
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Comments, LongCommentTest,
    ::testing::Values(Comment{"WithItsOwnLineBreaksAndSpaces",
                              QString("Intervals\r\n6 x 400 m\r10") + QChar(0xA0) + "min" + QChar(0x2028) + "cool down"},
                      Comment{"OneLineOfTwoMillionCharacters", repeated(u"abcdefghij", 2000000)},
                      Comment{"ManyLinesOfAMillionCharacters", repeated(u"walked along the river at an easy pace\n", 1000000)}),
    [](const ::testing::TestParamInfo<Comment>& info) { return std::string(info.param.what); });

// The lines the comment area shows: its blocks, joined where a break is only for display.
int linesShown(const FormBind::TextArea& area) {
    int lines = 0;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next())
        if (!BlockBreaks::followsDisplayBreak(block)) ++lines;
    return lines;
}

struct BreakEdit {
    const char* what;
    QString stored;
    int cursorAt;  // where the key is pressed, in the stored text
    int key;
    QString saved;
};

class LineBreakBesideALoneReturn : public ::testing::TestWithParam<BreakEdit> {
protected:
    ScopedRecordingUi ui;
};

// A line break that comes to stand right after a lone "\r" stays a line of its own once saved:
// the form shows the three lines it showed before Done, and again once the reading is shown anew.
TEST_P(LineBreakBesideALoneReturn, StaysALineOnceSaved) {
    const BreakEdit edit = GetParam();
    TrackingDatabase db(TrackingDatabase::SQLite,
                        {{"2026-01-05 07:30:00", 5.5, "Distance", "Running", "Moderate", edit.stored},
                         {"2026-01-06 07:30:00", 3.0, "Distance", "Walking", "Low", "other"}});
    BoundTestWindow window(db.database);
    ASSERT_TRUE(window.waitForOpening());
    window.list->setSelectedRowIndex(0);
    window.press("Edit");
    FormBind::TextArea& area = *window.txtComments;
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(edit.cursorAt);
    area.setTextCursor(cursor);
    QKeyEvent key(QEvent::KeyPress, edit.key, Qt::NoModifier, edit.key == Qt::Key_Return ? "\r" : "\b");
    QApplication::sendEvent(&area, &key);
    ASSERT_EQ(linesShown(area), 3);
    window.press("Edit");
    EXPECT_EQ(db.stored(1, "comment").toString(), edit.saved);
    EXPECT_EQ(linesShown(area), 3);
    window.list->setSelectedRowIndex(1);
    window.list->setSelectedRowIndex(0);
    EXPECT_EQ(area.text(), edit.saved);
    EXPECT_EQ(linesShown(area), 3);
    EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Edits, LineBreakBesideALoneReturn,
    ::testing::Values(BreakEdit{"ReturnAtTheStartOfTheLineAfterIt", "x\ry", 2, Qt::Key_Return, "x\r\n\ny"},
                      BreakEdit{"BackspaceEmptyingTheLineAfterIt", "a\rb\nc", 3, Qt::Key_Backspace, "a\r\n\nc"}),
    [](const ::testing::TestParamInfo<BreakEdit>& info) { return std::string(info.param.what); });

// A list that shows the comment paints, and puts in its tool tip, no more of it than a line of
// a cell holds; the list's text of the cell stays whole.
TEST(LongCommentInAList, IsShownAsFarAsALineHoldsAndKeptWhole) {
    const QString comment = repeated(u"abcdefghij", 1000000);
    FormBind::QueryRowsListBox list;
    list.setColumnCount(2);
    list.AddRow({"2026-01-05 07:30:00", comment});
    const QModelIndex cell = list.model()->index(0, 1);
    for (const int role : {Qt::DisplayRole, Qt::ToolTipRole}) {
        const QString shown = list.model()->data(cell, role).toString();
        EXPECT_LE(shown.size(), 1001);
        EXPECT_TRUE(comment.startsWith(shown.chopped(1)));
        EXPECT_EQ(shown.back(), QChar(0x2026));
    }
    EXPECT_EQ(list.model()->data(list.model()->index(0, 0)).toString(), "2026-01-05 07:30:00");
    EXPECT_TRUE(list.CellTextAt(0, 1) == comment);
}

}  // namespace
