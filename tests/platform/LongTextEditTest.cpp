// The long-text entry: a text of any length is shown in blocks of a bounded length, and read
// back, typed into, copied and pasted exactly, the breaks that are only for display never in it.
#include "platform/ui/DocumentBlocks.h"
#include "platform/ui/LongTextEdit.h"
#include "tests/support/Wait.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

constexpr qsizetype Max = LongTextEdit::MaxBlockLength;

QString repeated(QStringView piece, qsizetype length) {
    QString text;
    while (text.size() < length) text += piece;
    text.truncate(length);
    return text;
}

void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &event);
}

void type(QWidget& widget, const QString& text) {
    for (QChar c : text) press(widget, 0, Qt::NoModifier, QString(c));
}

qsizetype longestBlock(const LongTextEdit& edit) {
    qsizetype longest = 0;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
        longest = std::max<qsizetype>(longest, block.length() - 1);
    return longest;
}

// The cursor at the start of the document's block `number`, which follows a break only for display.
void putCursorAtBlock(LongTextEdit& edit, int number, bool atEnd = false) {
    const QTextBlock block = edit.document()->findBlockByNumber(number);
    QTextCursor cursor(block);
    if (atEnd) cursor.movePosition(QTextCursor::EndOfBlock);
    edit.setTextCursor(cursor);
}

struct Shown {
    const char* what;
    QString text;
};

class LongTextEditShows : public ::testing::TestWithParam<Shown> {};

TEST_P(LongTextEditShows, TheTextExactlyInBlocksOfABoundedLength) {
    LongTextEdit edit;
    const QString text = GetParam().text;
    edit.setText(text);
    EXPECT_EQ(edit.text(), text);
    EXPECT_LE(longestBlock(edit), Max);
    EXPECT_EQ(edit.textCursor().position(), 0);
    EXPECT_FALSE(edit.document()->isUndoAvailable());
}

const QString kWords = repeated(u"walked along the river at an easy pace, ", 3 * Max + 17);
const QString kNoSpace = repeated(u"abcdefghij", 3 * Max + 17);

INSTANTIATE_TEST_SUITE_P(
    Texts, LongTextEditShows,
    ::testing::Values(
        Shown{"empty", ""}, Shown{"short", "Morning run"},
        // The document breaks a block at each of these and keeps the others in it as they are,
        // where toPlainText() would make a "\n" of U+2028 and a space of U+00A0.
        Shown{"line breaks", QString("a\r\nb\rc\nd") + QChar(0x2029) + "e" + QChar(0xFDD0) + "f" + QChar(0xFDD1) + "g"},
        Shown{"characters kept in a line", QString("a") + QChar(0x2028) + "b" + QChar(0xA0) + "c\td\v" + QChar(0x85)},
        Shown{"breaks at both ends and empty lines", "\n\r\n\nmiddle\n\n"},
        Shown{"one long line of words", kWords}, Shown{"one long line without white space", kNoSpace},
        Shown{"long lines between short ones", "first\r\n" + kNoSpace + "\n" + kWords + "\nlast"},
        // Pairs and marks near every piece's end: a piece never ends inside a character.
        Shown{"surrogate pairs", repeated(QString::fromUtf8("\xF0\x9F\x8F\x83"), 2 * Max + 3)},
        Shown{"combining marks", repeated(QString::fromUtf8("e\xCC\x81\xCC\xA3"), 2 * Max + 5)}),
    [](const ::testing::TestParamInfo<Shown>& info) {
        QString name = QString::fromLatin1(info.param.what);
        name.replace(' ', '_');
        return name.toStdString();
    });

TEST(DocumentBlocks, PiecesEndAfterWhiteSpaceOrBetweenCharacters) {
    const QList<DocumentBlocks::Span> words = DocumentBlocks::of(kWords, Max);
    ASSERT_EQ(words.size(), 4);
    for (qsizetype i = 1; i < words.size(); ++i) {
        EXPECT_TRUE(words[i].breakBefore.isEmpty());
        EXPECT_EQ(kWords[words[i].start - 1], u' ');
        EXPECT_GT(words[i - 1].length, Max * 3 / 4);
    }
    const QString pairs = repeated(QString::fromUtf8("\xF0\x9F\x8F\x83"), 2 * Max + 3);
    for (const DocumentBlocks::Span& span : DocumentBlocks::of(pairs, Max)) EXPECT_EQ(span.start % 2, 0);
    const QList<DocumentBlocks::Span> lines = DocumentBlocks::of(u"a\r\nb", Max);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].breakBefore, u"\r\n");
}

// Typing past the limit at the end of a long line: what was typed is read, the block it grew is
// split as part of the same edit, and undoing everything gives back the shown text, redoing
// everything the typed one, whatever the event loop does between the steps.
TEST(LongTextEdit, TypingPastTheLimitSplitsItsBlockAndUndoesAndRedoesWhole) {
    LongTextEdit edit;
    const QString shown = repeated(u"abcdefghij", Max - 2);
    edit.setText(shown);
    edit.moveCursor(QTextCursor::End);
    type(edit, "xyzw");
    EXPECT_EQ(edit.document()->blockCount(), 2);
    EXPECT_EQ(edit.text(), shown + "xyzw");
    type(edit, "!");
    const QString typed = shown + "xyzw!";
    for (int undos = 0; edit.document()->isUndoAvailable() && undos < 10; ++undos) {
        edit.undo();
        ASSERT_TRUE(handlePostedEvents());
    }
    EXPECT_EQ(edit.text(), shown);
    for (int redos = 0; edit.document()->isRedoAvailable() && redos < 10; ++redos) {
        edit.redo();
        ASSERT_TRUE(handlePostedEvents());
    }
    EXPECT_EQ(edit.text(), typed);
}

// From the start of a line's second block, Shift+End and Shift+Right take the rest of the block
// and the line break: removed, or typed over, the line goes on with the next one, and no line
// break stands where the break only for display was.
TEST(LongTextEdit, ASelectionFromABreakOnlyForDisplayOverALineBreakJoinsTheLines) {
    LongTextEdit edit;
    edit.resize(800, 200);
    edit.show();
    const QString line = kNoSpace.left(Max + 4);
    for (const QString& typed : {QString(), QString("X"), QString(QChar(0xA0)), QString(" ")}) {
        edit.setText(line + "\nnext");
        putCursorAtBlock(edit, 1);
        press(edit, Qt::Key_End, Qt::ShiftModifier);
        press(edit, Qt::Key_Right, Qt::ShiftModifier);
        if (typed.isEmpty()) press(edit, Qt::Key_Delete);
        else type(edit, typed);
        EXPECT_EQ(edit.text(), line.left(Max) + typed + "next");
    }
}

TEST(LongTextEdit, KeysAtABreakOnlyForDisplayActOnTheText) {
    LongTextEdit edit;
    const QString text = kNoSpace;
    edit.setText(text);
    ASSERT_GE(edit.document()->blockCount(), 2);
    const QTextBlock second = edit.document()->findBlockByNumber(1);
    const int at = second.position() - 1;  // where the second block starts in the text

    putCursorAtBlock(edit, 1);
    press(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QString(text).remove(at - 1, 1));
    edit.undo();
    EXPECT_EQ(edit.text(), text);

    putCursorAtBlock(edit, 0, true);
    press(edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QString(text).remove(at, 1));
    edit.undo();
    EXPECT_EQ(edit.text(), text);

    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        putCursorAtBlock(edit, 1);
        press(edit, Qt::Key_Return, modifiers);
        EXPECT_EQ(edit.text(), QString(text).insert(at, '\n'));
        edit.undo();
        EXPECT_EQ(edit.text(), text);
    }

    // One step left or right over the break moves by one character of the text.
    putCursorAtBlock(edit, 1);
    press(edit, Qt::Key_Left);
    type(edit, "<");
    EXPECT_EQ(edit.text(), QString(text).insert(at - 1, '<'));
    edit.undo();
    putCursorAtBlock(edit, 0, true);
    press(edit, Qt::Key_Right);
    type(edit, ">");
    EXPECT_EQ(edit.text(), QString(text).insert(at + 1, '>'));
    edit.undo();

    // The line is one word: a step by words goes over all of it, and Ctrl+Backspace and
    // Ctrl+Delete take all of it before or after the cursor.
    const auto inText = [&] { return edit.textCursor().position() - edit.textCursor().blockNumber(); };
    edit.moveCursor(QTextCursor::Start);
    press(edit, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(inText(), text.size());
    press(edit, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(inText(), 0);
    putCursorAtBlock(edit, 1);
    press(edit, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), text.sliced(at));
    edit.undo();
    putCursorAtBlock(edit, 0, true);
    press(edit, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), text.first(at));
}

TEST(LongTextEdit, CopiesAndPastesExactly) {
    LongTextEdit edit;
    const QString text = "a\r\n" + kNoSpace + QChar(0xA0);
    edit.setText(text);
    edit.selectAll();
    edit.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), text);

    edit.setText("[]");
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(1);
    edit.setTextCursor(cursor);
    edit.paste();
    EXPECT_EQ(edit.text(), "[" + text + "]");
    EXPECT_LE(longestBlock(edit), Max + 1);
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_LE(longestBlock(edit), Max);

    // Lines pasted where a line goes on after a break only for display.
    edit.setText(kNoSpace);
    putCursorAtBlock(edit, 1);
    QApplication::clipboard()->setText("x\ny\r\nz");
    edit.paste();
    EXPECT_EQ(edit.text(), QString(kNoSpace).insert(Max, "x\ny\r\nz"));
    edit.setText("[" + text + "]");

    // A part of it, from the line after "\r\n" across a break only for display.
    const QTextBlock line = edit.document()->findBlockByNumber(1);
    ASSERT_EQ(line.length() - 1, Max);  // a whole piece of the line: the next block goes on with it
    cursor.setPosition(line.position());
    cursor.setPosition(line.next().position() + 5, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    edit.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), edit.text().mid(QString("[a\r\n").size(), line.length() - 1 + 5));
}

// Showing a text of two million characters lays out the blocks in sight and no more: the work
// does not grow with the text.
TEST(LongTextEdit, ShowingAVeryLongLineLaysOutOnlyWhatIsInSight) {
    LongTextEdit edit;
    edit.resize(384, 100);
    edit.show();
    edit.setText(repeated(u"abcdefghij", 2000000));
    edit.moveCursor(QTextCursor::End);
    ASSERT_TRUE(handlePostedEvents());
    edit.repaint();
    int laidOut = 0;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
        if (block.layout()->lineCount() > 0) ++laidOut;
    EXPECT_GE(laidOut, 1);
    EXPECT_LE(laidOut, 4);
}

}  // namespace

// The key that removes to the end of the line, which the test platform binds to no key: from the
// cursor, or a selection's anchor, over the breaks only for display to the line's end, in one
// undo step; the next line stays.
TEST(LongTextEdit, RemovingToTheEndOfTheLineTakesTheWholeLine) {
    const QString text = "abcdefghijkl\nnext";
    struct Case {
        int anchor, position;
        const char* left;
    } cases[] = {{2, 2, "ab\nnext"}, {6, 6, "abcde\nnext"}, {1, 7, "a\nnext"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        LongTextEdit edit(nullptr, 4);
        edit.setText(text);
        ASSERT_EQ(edit.document()->blockCount(), 4);
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(c.anchor);
        cursor.setPosition(c.position, QTextCursor::KeepAnchor);
        edit.setTextCursor(cursor);
        edit.removeToEndOfLine();
        EXPECT_EQ(edit.text().toStdString(), c.left);
        edit.undo();
        EXPECT_EQ(edit.text().toStdString(), text.toStdString());
    }
}
