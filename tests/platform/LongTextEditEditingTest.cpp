// The long-text entry edits its text as a plain QPlainTextEdit holding that text would. Random
// steps go to both: keys typed and pressed, the cursor put near a break only for display, a
// selection from or to one, a paste. After every step the lines and the cursors agree, and the
// text read back shows the same lines; at the end undoing everything gives back the text as set
// and redoing everything the text as typed.
#include "platform/ui/BlockBreaks.h"
#include "platform/ui/DocumentBlocks.h"
#include "platform/ui/LongTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <random>

namespace {

// The text a plain editor holds: its blocks' own texts, where toPlainText() would make a line
// separator a "\n" and a no-break space a space.
QString plainText(const QPlainTextEdit& plain) {
    QString text;
    for (QTextBlock block = plain.document()->begin(); block.isValid(); block = block.next()) {
        if (block.previous().isValid()) text += u'\n';
        text += block.text();
    }
    return text;
}

// The lines a plain editor shows.
QStringList plainLines(const QPlainTextEdit& plain) { return plainText(plain).split(u'\n'); }

// The lines a LongTextEdit shows: its blocks, joined where a break is only for display.
QStringList shownLines(const LongTextEdit& edit) {
    QStringList lines;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        if (BlockBreaks::followsDisplayBreak(block)) lines.last() += block.text();
        else lines.append(block.text());
    }
    return lines;
}

// The lines another LongTextEdit shows once the text of `edit` is set into it.
QStringList linesReadBack(const LongTextEdit& edit, qsizetype maxBlockLength) {
    LongTextEdit again(nullptr, maxBlockLength);
    again.setText(edit.text());
    return shownLines(again);
}

// Where each block of a LongTextEdit's document stands in its text; or, `breaksAsOne`, in a plain
// editor's document, where every line break is one character.
class TextPositions {
public:
    explicit TextPositions(const LongTextEdit& edit, bool breaksAsOne = false) {
        const QString text = edit.text();
        qsizetype at = 0, inText = 0;
        for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
            if (BlockBreaks::followsDisplayBreak(block)) {
                displayBreaks_.append(int(at));
            } else if (block.previous().isValid()) {
                const qsizetype lineBreak = DocumentBlocks::lineBreakLength(QStringView(text).sliced(inText));
                inText += lineBreak;
                at += breaksAsOne ? 1 : lineBreak;
            }
            blocks_.append({block.position(), int(at), block.length() - 1});
            inText += block.length() - 1;
            at += block.length() - 1;
        }
    }

    int inText(int position) const {
        const Block* block = &blocks_.front();
        for (const Block& each : blocks_)
            if (each.position <= position) block = &each;
        return block->textStart + (position - block->position);
    }

    // The document's position for a text position; at a break only for display, the end of the
    // block before it or the start of the block after it.
    int inDocument(int at, bool afterBreak) const {
        const Block* found = nullptr;
        for (const Block& block : blocks_) {
            if (block.textStart <= at && at <= block.textStart + block.length) {
                found = &block;
                if (!afterBreak) break;
            }
        }
        return found->position + (at - found->textStart);
    }

    const QList<int>& displayBreaks() const { return displayBreaks_; }

private:
    struct Block {
        int position, textStart, length;
    };
    QList<Block> blocks_;
    QList<int> displayBreaks_;
};

// A text with line breaks of every kind, lone "\r" beside each, and breaks only for display in its
// long lines: every selection, removed with Delete or typed over, takes exactly what it selects,
// and so do Backspace and Delete without one, a "\r\n" going whole; the text read back shows the
// same lines, and undo gives the text back. The break left between two joined lines is the one
// still in the text; but a lone "\r" that a "\n" comes to follow at once would be read back as one
// "\r\n": it is written as "\r\n", and the "\n" after it stays a line of its own.
TEST(LongTextEdit, EachEditTakesWhatItSelectsAndKeepsEveryOtherBreak) {
    const QString text = QString("ab\rcdefgh\r\n\r\rijk") + QChar(0x2029) + "\rlmnopq\n\rr\r" + QChar(0x2029) +
                         "s\r\r\nt";
    const auto breakBehind = [&](int at) { return at >= 2 && text.sliced(at - 2, 2) == u"\r\n" ? 2 : 1; };
    const auto breakAhead = [&](int at) { return text.sliced(at).startsWith(u"\r\n") ? 2 : 1; };
    QList<int> places;  // not within a "\r\n"
    for (int at = 0; at <= text.size(); ++at)
        if (at == 0 || at == text.size() || text.sliced(at - 1, 2) != u"\r\n") places.append(at);
    LongTextEdit edit(nullptr, 4);
    for (const int from : places) {
        for (const int to : places) {
            if (to < from) continue;
            for (const bool afterBreak : {false, true}) {
                for (const QString& typed : {QString(), QString("X")}) {
                    edit.setText(text);
                    const TextPositions positions(edit);
                    QTextCursor cursor = edit.textCursor();
                    cursor.setPosition(positions.inDocument(from, afterBreak));
                    cursor.setPosition(positions.inDocument(to, !afterBreak), QTextCursor::KeepAnchor);
                    edit.setTextCursor(cursor);
                    int removedFrom = from, removedTo = to;
                    const bool back = from == to && typed.isEmpty() && afterBreak;
                    if (back) {
                        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
                        QApplication::sendEvent(&edit, &backspace);
                        if (from > 0) removedFrom = from - breakBehind(from);
                    } else if (typed.isEmpty()) {
                        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
                        QApplication::sendEvent(&edit, &del);
                        if (from == to && from < text.size()) removedTo = from + breakAhead(from);
                    } else {
                        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
                        QApplication::sendEvent(&edit, &key);
                    }
                    QString expected = text.first(removedFrom);
                    const QStringView rest = QStringView(text).sliced(removedTo);
                    if (typed.isEmpty() && expected.endsWith(u'\r') && rest.startsWith(u'\n')) expected += u'\n';
                    expected += typed;
                    expected += rest;
                    ASSERT_EQ(edit.text(), expected) << "from " << from << " to " << to << (back ? ", Backspace" : "");
                    ASSERT_EQ(linesReadBack(edit, 4), shownLines(edit)) << "from " << from << " to " << to;
                    edit.undo();
                    ASSERT_EQ(edit.text(), text) << "from " << from << " to " << to;
                }
            }
        }
    }
}

struct Key {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
};

const Key kKeys[] = {
    {Qt::Key_Backspace, Qt::NoModifier, "\b"},       {Qt::Key_Delete, Qt::NoModifier, "\x7f"},
    {Qt::Key_Backspace, Qt::ControlModifier, ""},    {Qt::Key_Delete, Qt::ControlModifier, ""},
    {Qt::Key_Left, Qt::NoModifier, ""},              {Qt::Key_Right, Qt::NoModifier, ""},
    {Qt::Key_Left, Qt::ShiftModifier, ""},           {Qt::Key_Right, Qt::ShiftModifier, ""},
    {Qt::Key_Left, Qt::ControlModifier, ""},         {Qt::Key_Right, Qt::ControlModifier, ""},
    {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, ""},
    {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, ""},
    {Qt::Key_Return, Qt::NoModifier, "\r"},          {Qt::Key_X, Qt::ControlModifier, ""},
};

// What is typed, one key each: letters, white space of every kind a line holds, a line separator,
// an emoji, a combining mark, word separators.
const char* const kTyped[] = {"a", "b", "Z", " ", "\u00a0", "\t",
                              "\u2028", "\U0001F3C3", "\u0301", "e\u0301", ".", ","};

QString repeated(QStringView piece, qsizetype length) {
    QString text;
    while (text.size() < length) text += piece;
    text.truncate(length);
    return text;
}

// Each line longer than a few blocks of `max` characters: words, a line without white space,
// combining marks, emoji, and line separators, no-break spaces and tabs between words; empty
// lines; short ones; line breaks of every kind, lone "\r" beside each.
QString textOfLongLines(qsizetype max) {
    return repeated(u"Easy run along the river,\ttempo\u00a0intervals then uphill ", 3 * max + 5) + "\n\r\r\n" +
           repeated(u"abcdefghijklmnopqrstuvwxyz0123456789", 2 * max + 7) + "\r\u2029\r" +
           repeated(u"cafe\u0301 \U0001F3C3\U0001F3C3 a\u2028b ", 2 * max + 3) + "\r\n\rshort\r\rlast";
}

QStringList pastesFor(qsizetype max) {
    return {"pasted",
            "two\nlines",
            "ends\r",
            "\rstarts",
            "a\rb\r\nc",
            "\u0301 begins with a mark",
            "e\u0301 \U0001F3C3\u00a0x",
            "\n",
            repeated(u"a long paste of words ", 2 * max + 1),
            repeated(u"0123456789", 2 * max + 3)};
}

class Editing {
public:
    Editing(const QString& text, qsizetype maxBlockLength, unsigned seed)
        : edit_(nullptr, maxBlockLength), max_(maxBlockLength), random_(seed), pastes_(pastesFor(maxBlockLength)) {
        edit_.setText(text);
        plain_.setPlainText(text);
    }

    // One random step; its account for a failure.
    QString step() {
        const TextPositions positions(edit_, true);
        switch (random_() % 11) {
        case 0: case 1: case 2: {
            const QString typed = QString::fromUtf8(kTyped[random_() % std::size(kTyped)]);
            send(0, Qt::NoModifier, typed);
            return "typed \"" + typed + "\"";
        }
        case 3: case 4: case 5: {
            const Key& key = kKeys[random_() % std::size(kKeys)];
            send(key.key, key.modifiers, QString::fromLatin1(key.text));
            return "pressed " + QKeySequence(QKeyCombination(key.modifiers, Qt::Key(key.key))).toString();
        }
        case 6: case 7: {
            const int at = nearBreak(positions);
            select(positions, at, at);
            return QString("cursor at %1").arg(at);
        }
        case 8: {
            const int anchor = nearBreak(positions), at = random_() % 2 ? nearBreak(positions) : anywhere();
            select(positions, anchor, at);
            return QString("selected from %1 to %2").arg(anchor).arg(at);
        }
        case 9: {
            // Undone and done again: the text as it was, the cursor where the edit left it.
            press(edit_, Qt::Key_Z, Qt::ControlModifier, {});
            QCoreApplication::processEvents();
            press(edit_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, {});
            const TextPositions after(edit_, true);
            QTextCursor plainCursor = plain_.textCursor();
            plainCursor.setPosition(after.inText(edit_.textCursor().anchor()));
            plainCursor.setPosition(after.inText(edit_.textCursor().position()), QTextCursor::KeepAnchor);
            plain_.setTextCursor(plainCursor);
            return QString("undid and redid");
        }
        default: {
            const QString& paste = pastes_[random_() % pastes_.size()];
            QApplication::clipboard()->setText(paste);
            send(Qt::Key_V, Qt::ControlModifier, {});
            return QString("pasted %1 characters").arg(paste.size());
        }
        }
    }

    // The lines and cursors agree, the text read back shows the same lines, and every block is
    // within the limit once the step is over.
    ::testing::AssertionResult agree() {
        QCoreApplication::processEvents();
        const QStringList lines = shownLines(edit_);
        if (lines != plainLines(plain_)) return ::testing::AssertionFailure() << "the lines differ";
        if (linesReadBack(edit_, max_) != lines)
            return ::testing::AssertionFailure() << "the text read back shows other lines";
        const TextPositions positions(edit_, true);
        const QTextCursor cursor = edit_.textCursor(), plainCursor = plain_.textCursor();
        if (positions.inText(cursor.position()) != plainCursor.position() ||
            positions.inText(cursor.anchor()) != plainCursor.anchor())
            return ::testing::AssertionFailure() << "the cursor stands at " << positions.inText(cursor.anchor()) << "-"
                                                 << positions.inText(cursor.position()) << ", the plain editor's at "
                                                 << plainCursor.anchor() << "-" << plainCursor.position();
        for (QTextBlock block = edit_.document()->begin(); block.isValid(); block = block.next())
            if (block.length() - 1 > max_) return ::testing::AssertionFailure() << "a block is too long";
        return ::testing::AssertionSuccess();
    }

    // Undoing every step gives back `as set`, and redoing every one the text as typed.
    ::testing::AssertionResult undoesAndRedoes(const QString& asSet, int bound) {
        const QString typed = edit_.text();
        for (const bool undo : {true, false}) {
            for (int presses = 0; undo ? edit_.document()->isUndoAvailable() : edit_.document()->isRedoAvailable();
                 ++presses) {
                if (presses == bound) return ::testing::AssertionFailure() << (undo ? "undo" : "redo") << " never ends";
                press(edit_, Qt::Key_Z, undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier, {});
                QCoreApplication::processEvents();
            }
            if (edit_.text() != (undo ? asSet : typed))
                return ::testing::AssertionFailure() << (undo ? "undo" : "redo") << " ended short";
        }
        return ::testing::AssertionSuccess();
    }

private:
    static void press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&widget, &event);
    }

    void send(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        press(edit_, key, modifiers, text);
        press(plain_, key, modifiers, text);
    }

    // A text position within 3 characters of a break only for display, not within an emoji.
    int nearBreak(const TextPositions& positions) {
        const QList<int>& breaks = positions.displayBreaks();
        if (breaks.isEmpty()) return anywhere();
        return betweenCharacters(breaks[random_() % breaks.size()] + int(random_() % 7) - 3);
    }

    int anywhere() { return betweenCharacters(int(random_() % (plainText(plain_).size() + 1))); }

    int betweenCharacters(int at) {
        const QString text = plainText(plain_);
        at = std::clamp(at, 0, int(text.size()));
        return at > 0 && at < text.size() && text[at].isLowSurrogate() ? at - 1 : at;
    }

    // The same selection in both, at either side of a break only for display in the long-text entry.
    void select(const TextPositions& positions, int anchor, int at) {
        QTextCursor cursor = edit_.textCursor();
        cursor.setPosition(positions.inDocument(anchor, random_() % 2));
        cursor.setPosition(positions.inDocument(at, random_() % 2), QTextCursor::KeepAnchor);
        edit_.setTextCursor(cursor);
        QTextCursor plainCursor = plain_.textCursor();
        plainCursor.setPosition(anchor);
        plainCursor.setPosition(at, QTextCursor::KeepAnchor);
        plain_.setTextCursor(plainCursor);
    }

    LongTextEdit edit_;
    QPlainTextEdit plain_;
    const qsizetype max_;
    std::mt19937 random_;
    const QStringList pastes_;
};

struct Editings {
    qsizetype maxBlockLength;
    unsigned seed;
    int steps;
};

class LongTextEditEdits : public ::testing::TestWithParam<Editings> {};

TEST_P(LongTextEditEdits, AsAPlainEditorDoes) {
    const Editings run = GetParam();
    const QString asSet = textOfLongLines(run.maxBlockLength);
    Editing editing(asSet, run.maxBlockLength, run.seed);
    ASSERT_TRUE(editing.agree());
    QStringList steps;
    for (int step = 0; step < run.steps; ++step) {
        steps.append(editing.step());
        ASSERT_TRUE(editing.agree()) << "after step " << step << ", "
                                     << steps.sliced(std::max(0, step - 4)).join("; ").toStdString();
    }
    EXPECT_TRUE(editing.undoesAndRedoes(asSet, 2 * run.steps + 10));
}

// Blocks of a few characters meet many breaks in a short text; blocks of the real length, with
// fewer steps, those of a line as long as the program meets.
INSTANTIATE_TEST_SUITE_P(Seeds, LongTextEditEdits,
                         ::testing::Values(Editings{24, 1, 300}, Editings{24, 2, 300}, Editings{24, 3, 300},
                                           Editings{24, 4, 300}, Editings{24, 5, 300}, Editings{24, 6, 300},
                                           Editings{LongTextEdit::MaxBlockLength, 7, 60},
                                           Editings{LongTextEdit::MaxBlockLength, 8, 60}));

}  // namespace
