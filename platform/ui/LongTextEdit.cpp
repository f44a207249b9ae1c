#include "platform/ui/LongTextEdit.h"

#include "platform/ui/DocumentBlocks.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

namespace {

// What stands in the text before a block, kept in its format; none stands for "\n", the break
// of every block that the document's own edits make. An empty text is a break only for display.
constexpr int BreakBefore = QTextFormat::UserProperty + 1;

QTextBlockFormat formatAfter(QStringView lineBreak) {
    QTextBlockFormat format;
    if (lineBreak != u"\n") format.setProperty(BreakBefore, lineBreak.toString());
    return format;
}

QString breakBefore(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    return format.hasProperty(BreakBefore) ? format.stringProperty(BreakBefore) : QStringLiteral("\n");
}

bool followsDisplayBreak(const QTextBlock& block) {
    return block.isValid() && block.previous().isValid() && block.blockFormat().hasProperty(BreakBefore) &&
           block.blockFormat().stringProperty(BreakBefore).isEmpty();
}

bool atDisplayBreakBehind(const QTextCursor& cursor) {
    return cursor.atBlockStart() && followsDisplayBreak(cursor.block());
}

bool atDisplayBreakAhead(const QTextCursor& cursor) {
    return cursor.atBlockEnd() && followsDisplayBreak(cursor.block().next());
}

bool isBackspace(const QKeyEvent* event) {
    return event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
}

}  // namespace

LongTextEdit::LongTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int charsAdded) { noteChange(position, charsAdded); });
}

QString LongTextEdit::text() const { return textBetween(0, document()->characterCount() - 1); }

void LongTextEdit::setText(const QString& text) {
    QTextDocument* document = this->document();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    insertText(cursor, text);
    cursor.endEditBlock();
    document->setUndoRedoEnabled(true);
    changedFrom_ = changedTo_ = -1;  // in blocks of a bounded length already
    moveCursor(QTextCursor::Start);
}

QString LongTextEdit::textBetween(int from, int to) const {
    QString text;
    text.reserve(to - from);
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int start = block.position();
        if (start > from) text += breakBefore(block);
        const int first = std::max(from, start) - start;
        const int last = std::min(to - start, block.length() - 1);
        text += QStringView(block.text()).sliced(first, last - first);
    }
    return text;
}

void LongTextEdit::insertText(QTextCursor& cursor, QStringView text) {
    cursor.removeSelectedText();
    // In one insertion, with every break between blocks as a "\n", which is the quickest: the text
    // itself when it has no other breaks. Each new block takes the format of the block it was
    // inserted into; those whose break is another get theirs afterwards.
    const QList<DocumentBlocks::Span> spans = DocumentBlocks::of(text, MaxBlockLength);
    QString joined;
    const bool asItIs = std::all_of(spans.begin() + 1, spans.end(),
                                    [](const DocumentBlocks::Span& span) { return span.breakBefore == u"\n"; });
    if (asItIs) {
        joined = text.toString();
    } else {
        joined.reserve(text.size() + spans.size());
        for (qsizetype i = 0; i < spans.size(); ++i) {
            if (i > 0) joined += u'\n';
            joined += text.sliced(spans[i].start, spans[i].length);
        }
    }
    const int firstBlock = cursor.blockNumber();
    const QString inheritedBreak = breakBefore(cursor.block());
    cursor.insertText(joined);
    for (qsizetype i = 1; i < spans.size(); ++i) {
        if (spans[i].breakBefore == inheritedBreak) continue;
        QTextCursor block(document()->findBlockByNumber(firstBlock + int(i)));
        block.setBlockFormat(formatAfter(spans[i].breakBefore));
    }
}

void LongTextEdit::keyPressEvent(QKeyEvent* event) {
    const bool editable = !isReadOnly();
    if (editable && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        // A new line with a "\n" before it, with Shift too: the document's own would take the break
        // before the block it splits, and Shift would put in a line separator.
        QTextCursor cursor = textCursor();
        cursor.insertBlock(QTextBlockFormat());
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    if (!stepOverDisplayBreak(event)) QPlainTextEdit::keyPressEvent(event);
}

bool LongTextEdit::stepOverDisplayBreak(QKeyEvent* event) {
    QTextCursor cursor = textCursor();
    const bool editable = !isReadOnly();
    const bool removesBack = isBackspace(event) || event->matches(QKeySequence::DeleteStartOfWord);
    const bool removesAhead = event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord);
    if (editable && !cursor.hasSelection() && ((removesBack && atDisplayBreakBehind(cursor)) ||
                                               (removesAhead && atDisplayBreakAhead(cursor)))) {
        // The key removes what stands in the text before or after the cursor, not the display's break.
        cursor.beginEditBlock();
        if (removesBack) {
            while (atDisplayBreakBehind(cursor)) cursor.deletePreviousChar();
            if (isBackspace(event)) cursor.deletePreviousChar();
            else cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        } else {
            while (atDisplayBreakAhead(cursor)) cursor.deleteChar();
            if (event->matches(QKeySequence::Delete)) cursor.deleteChar();
            else cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        }
        cursor.removeSelectedText();
        cursor.endEditBlock();
        setTextCursor(cursor);
        ensureCursorVisible();
        return true;
    }
    if (!editable && !(textInteractionFlags() & Qt::TextSelectableByKeyboard)) return false;
    // Left and right are the text's order only where it runs from left to right.
    if (cursor.block().textDirection() != Qt::LeftToRight) return false;
    // A step left or right: over the display's break first, then the key's own step.
    const bool selects = event->matches(QKeySequence::SelectPreviousChar) || event->matches(QKeySequence::SelectNextChar);
    if (cursor.hasSelection() && !selects) return false;
    const QTextCursor::MoveMode mode = selects ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    if ((event->matches(QKeySequence::MoveToPreviousChar) || event->matches(QKeySequence::SelectPreviousChar)) &&
        atDisplayBreakBehind(cursor)) {
        cursor.movePosition(QTextCursor::PreviousCharacter, mode);
        setTextCursor(cursor);
    } else if ((event->matches(QKeySequence::MoveToNextChar) || event->matches(QKeySequence::SelectNextChar)) &&
               atDisplayBreakAhead(cursor)) {
        cursor.movePosition(QTextCursor::NextCharacter, mode);
        setTextCursor(cursor);
    }
    return false;
}

QMimeData* LongTextEdit::createMimeDataFromSelection() const {
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(textBetween(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void LongTextEdit::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || !source || !source->hasText()) return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    insertText(cursor, source->text());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void LongTextEdit::noteChange(int position, int charsAdded) {
    changedFrom_ = changedFrom_ < 0 ? position : std::min(changedFrom_, position);
    changedTo_ = std::max(changedTo_, position + charsAdded);
    if (splitPending_) return;
    // Not inside the document's own edit, which is still under way.
    splitPending_ = true;
    QMetaObject::invokeMethod(this, &LongTextEdit::splitLongBlocks, Qt::QueuedConnection);
}

void LongTextEdit::splitLongBlocks() {
    splitPending_ = false;
    if (changedFrom_ < 0) return;
    QTextDocument* document = this->document();
    const int last = std::min(changedTo_, document->characterCount() - 1);
    const QTextBlock end = document->findBlock(last).next();
    QList<int> longBlocks;
    for (QTextBlock block = document->findBlock(std::min(changedFrom_, last)); block.isValid() && block != end;
         block = block.next())
        if (block.length() - 1 > MaxBlockLength) longBlocks.append(block.position());
    changedFrom_ = changedTo_ = -1;
    if (longBlocks.isEmpty()) return;
    // Part of the edit that made them long, so that undoing it undoes both.
    QTextCursor cursor(document);
    cursor.joinPreviousEditBlock();
    // From the last, so that the positions of those before stay as they are.
    for (auto block = longBlocks.crbegin(); block != longBlocks.crend(); ++block) {
        const QString text = document->findBlock(*block).text();
        const QList<DocumentBlocks::Span> spans = DocumentBlocks::of(text, MaxBlockLength);
        for (qsizetype i = spans.size() - 1; i > 0; --i) {
            cursor.setPosition(*block + int(spans[i].start));
            cursor.insertBlock(formatAfter({}));
        }
    }
    cursor.endEditBlock();
}
