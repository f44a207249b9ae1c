#include "platform/ui/LongTextEdit.h"

#include "platform/ui/BlockBreaks.h"
#include "platform/ui/DocumentBlocks.h"
#include "platform/ui/WordSteps.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include <utility>

namespace {

bool atDisplayBreakBehind(const QTextCursor& cursor) {
    return cursor.atBlockStart() && BlockBreaks::followsDisplayBreak(cursor.block());
}

bool atDisplayBreakAhead(const QTextCursor& cursor) {
    return cursor.atBlockEnd() && BlockBreaks::followsDisplayBreak(cursor.block().next());
}

bool isBackspace(const QKeyEvent* event) {
    return event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier);
}

// Text that the document's own key handling types, as QInputControl takes it.
bool isTypedText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty()) return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format) return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse || first == u'\t' ||
           (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

bool isReturn(const QKeyEvent* event) {
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

}  // namespace

LongTextEdit::LongTextEdit(QWidget* parent, qsizetype maxBlockLength)
    : QPlainTextEdit(parent), maxBlockLength_(maxBlockLength) {
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] { editAdded_ = true; });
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
        if (start > from) {
            const QString lineBreak = BlockBreaks::before(block);
            // A lone "\r" that a "\n" follows at once would be read back as one "\r\n", a line
            // fewer: it is written as "\r\n", which every reader takes whole. No block holds a "\r".
            if (lineBreak == u"\n" && text.endsWith(u'\r')) text += u'\n';
            text += lineBreak;
        }
        const int first = std::max(from, start) - start;
        const int last = std::min(to - start, block.length() - 1);
        text += QStringView(block.text()).sliced(first, last - first);
    }
    return text;
}

void LongTextEdit::insertText(QTextCursor& cursor, QStringView text) {
    cursor.removeSelectedText();
    // In one insertion, with every break between blocks as a "\n", which is the quickest: the text
    // itself when it has no other breaks. Those whose break is another get theirs afterwards.
    const QList<DocumentBlocks::Span> spans = DocumentBlocks::of(text, maxBlockLength_);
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
    cursor.insertText(joined, BlockBreaks::format(u"\n"));
    for (qsizetype i = 1; i < spans.size(); ++i) {
        if (spans[i].breakBefore == u"\n") continue;
        QTextCursor block(document()->findBlockByNumber(firstBlock + int(i)));
        block.setBlockCharFormat(BlockBreaks::format(spans[i].breakBefore));
    }
}

void LongTextEdit::keyPressEvent(QKeyEvent* event) {
    const bool editable = !isReadOnly();
    if (editable && isReturn(event)) {
        // A new line with a "\n" before it, with Shift too: the document's own would give the new
        // line the break of the character before the cursor, and Shift would put in a line separator.
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        cursor.insertBlock(QTextBlockFormat(), BlockBreaks::format(u"\n"));
        keepBlocksBounded(cursor.position(), cursor.position());
        cursor.endEditBlock();
        ensureCursorVisible();
        return;
    }
    dropEmptySelection();
    if (stepByWord(event)) return;
    if (editable && event->matches(QKeySequence::DeleteEndOfLine)) {
        removeToEndOfLine();
        return;
    }
    stepToBreakSide(event);
    if (editable && editAtBlockEdge(event)) return;
    QPlainTextEdit::keyPressEvent(event);
    // The document's own edit of a selection is an edit block, which the blocks it reshapes join.
    reshapeChangedBlocks();
}

bool LongTextEdit::stepByWord(const QKeyEvent* event) {
    const bool editable = !isReadOnly();
    if (!editable && !(textInteractionFlags() & Qt::TextSelectableByKeyboard)) return false;
    QTextCursor cursor = textCursor();
    // Left and right are the text's order only where it runs from left to right.
    if (cursor.block().textDirection() != Qt::LeftToRight) return false;
    const bool removes =
        event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord);
    // With a selection, those remove only the selection.
    if (removes && (!editable || cursor.hasSelection())) return false;
    const bool back = event->matches(QKeySequence::MoveToPreviousWord) ||
                      event->matches(QKeySequence::SelectPreviousWord) ||
                      event->matches(QKeySequence::DeleteStartOfWord);
    const bool ahead = event->matches(QKeySequence::MoveToNextWord) || event->matches(QKeySequence::SelectNextWord) ||
                       event->matches(QKeySequence::DeleteEndOfWord);
    if (!back && !ahead) return false;
    const int to = back ? WordSteps::previous(*document(), cursor.position(), int(maxBlockLength_))
                        : WordSteps::next(*document(), cursor.position(), int(maxBlockLength_));
    if (removes) {
        cursor.beginEditBlock();
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        keepBlocksBounded(cursor.position(), cursor.position());
        cursor.endEditBlock();
    } else {
        const bool selects =
            event->matches(QKeySequence::SelectPreviousWord) || event->matches(QKeySequence::SelectNextWord);
        cursor.setPosition(to, selects ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(cursor);
    }
    ensureCursorVisible();
    return true;
}

void LongTextEdit::removeToEndOfLine() {
    QTextCursor cursor = textCursor();
    QTextBlock last = cursor.block();
    while (BlockBreaks::followsDisplayBreak(last.next())) last = last.next();
    cursor.beginEditBlock();
    // From the anchor of a selection, as the document's own does.
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    keepBlocksBounded(cursor.position(), cursor.position());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

// A selection of nothing but breaks only for display (a drag from a block's end to the next one's
// start) selects nothing of the text: the keys act as without one.
void LongTextEdit::dropEmptySelection() {
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) return;
    QTextCursor at(document());
    at.setPosition(cursor.selectionStart());
    while (atDisplayBreakAhead(at) && at.position() < cursor.selectionEnd())
        at.movePosition(QTextCursor::NextCharacter);
    if (at.position() < cursor.selectionEnd()) return;
    cursor.clearSelection();
    setTextCursor(cursor);
}

// Puts the cursor on the side of a break only for display from which the key acts on the text:
// the document's own Backspace, Delete and steps left and right would take the break for a
// character.
void LongTextEdit::stepToBreakSide(const QKeyEvent* event) {
    QTextCursor cursor = textCursor();
    const bool editable = !isReadOnly();
    bool back = editable && !cursor.hasSelection() && isBackspace(event);
    bool ahead = editable && !cursor.hasSelection() && event->matches(QKeySequence::Delete);
    // Left and right are the text's order only where it runs from left to right; a step without
    // Shift ends a selection where it stands.
    const bool selects =
        event->matches(QKeySequence::SelectPreviousChar) || event->matches(QKeySequence::SelectNextChar);
    if ((editable || (textInteractionFlags() & Qt::TextSelectableByKeyboard)) &&
        cursor.block().textDirection() == Qt::LeftToRight && (selects || !cursor.hasSelection())) {
        back = back || event->matches(QKeySequence::MoveToPreviousChar) ||
               event->matches(QKeySequence::SelectPreviousChar);
        ahead = ahead || event->matches(QKeySequence::MoveToNextChar) || event->matches(QKeySequence::SelectNextChar);
    }
    const QTextCursor::MoveMode mode = selects ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    bool moved = false;
    for (; back && atDisplayBreakBehind(cursor); moved = true)
        cursor.movePosition(QTextCursor::PreviousCharacter, mode);
    for (; ahead && atDisplayBreakAhead(cursor); moved = true) cursor.movePosition(QTextCursor::NextCharacter, mode);
    if (moved) setTextCursor(cursor);
}

// A character typed, or removed by Backspace or Delete, is the document's own edit, which merges
// into one step to undo with those beside it but joins no edit block: where it would remove a line
// break, or leave a block longer than the limit or beside a break only for display empty or with
// that break within a character, it is made here instead, in one edit block with the reshaping of
// the blocks. True when made here.
bool LongTextEdit::editAtBlockEdge(const QKeyEvent* event) {
    QTextCursor cursor = textCursor();
    const bool back = isBackspace(event), ahead = event->matches(QKeySequence::Delete);
    const QString typed = back || ahead || !isTypedText(event) ? QString() : event->text();
    if (cursor.hasSelection() || (!back && !ahead && typed.isEmpty()) || (back && cursor.atStart()) ||
        (ahead && cursor.atEnd()))
        return false;
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    const int at = cursor.positionInBlock();
    int from = at, to = at;  // what the edit removes from the block
    if (back) {
        from = at >= 2 && text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate() ? at - 2 : at - 1;
    } else if (ahead) {
        QTextCursor next = cursor;
        next.movePosition(QTextCursor::NextCharacter);
        to = next.position() - block.position();
    }
    if (from >= 0 && to <= text.size()) {  // within the block
        const QString edited = text.left(from) + typed + text.sliced(to);
        const QTextBlock previous = block.previous(), next = block.next();
        const bool bounded =
            edited.size() <= maxBlockLength_ &&
            (!BlockBreaks::followsDisplayBreak(block) ||
             (!edited.isEmpty() && DocumentBlocks::isCharacterBoundary(previous.text(), edited))) &&
            (!BlockBreaks::followsDisplayBreak(next) ||
             (!edited.isEmpty() && DocumentBlocks::isCharacterBoundary(edited, next.text())));
        if (bounded) return false;
    }
    cursor.beginEditBlock();
    if (back) cursor.deletePreviousChar();
    else if (ahead) cursor.deleteChar();
    else cursor.insertText(typed);
    keepBlocksBounded(cursor.position(), cursor.position());
    cursor.endEditBlock();
    ensureCursorVisible();
    return true;
}

void LongTextEdit::keepBlocksBounded(int from, int to, bool joiningLastEdit) {
    QTextDocument* document = this->document();
    QTextBlock first = document->findBlock(from);
    if (first.previous().isValid()) first = first.previous();
    QTextBlock block = document->findBlock(to);
    if (block.next().isValid()) block = block.next();
    QTextCursor cursor(document);
    bool joined = false;
    const auto change = [&] {
        if (joiningLastEdit && !joined) cursor.joinPreviousEditBlock();
        joined = joiningLastEdit;
    };
    // From the last, so that the blocks before stay where they are.
    while (true) {
        const QTextBlock previous = block.previous();
        if (BlockBreaks::followsDisplayBreak(block) &&
            (block.length() == 1 || previous.length() == 1 ||
             !DocumentBlocks::isCharacterBoundary(previous.text(), block.text()))) {
            change();
            if (block == first) first = previous;
            cursor.setPosition(block.position() - 1);
            cursor.deleteChar();
            block = previous;  // joined: it may have grown too long, or follow such a break itself
            continue;
        }
        if (block.length() - 1 > maxBlockLength_) {
            change();
            const QList<DocumentBlocks::Span> spans = DocumentBlocks::of(block.text(), maxBlockLength_);
            for (qsizetype i = spans.size() - 1; i > 0; --i) {
                cursor.setPosition(block.position() + int(spans[i].start));
                cursor.insertBlock(QTextBlockFormat(), BlockBreaks::format({}));
            }
        }
        if (block == first || !previous.isValid()) break;
        block = previous;
    }
    if (joined) cursor.endEditBlock();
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
    const int from = cursor.selectionStart();
    insertText(cursor, source->text());
    keepBlocksBounded(from, cursor.position());
    cursor.endEditBlock();
    // The widget's own cursor stood where the text went in and went on after it. Setting it here
    // would lay out blocks while a drop's edit block is still open.
    ensureCursorVisible();
}

void LongTextEdit::noteChange(int position, int charsAdded) {
    // Only an edit's: one undone or done again gives back blocks that were bounded.
    if (!std::exchange(editAdded_, false)) return;
    changedFrom_ = changedFrom_ < 0 ? position : std::min(changedFrom_, position);
    changedTo_ = std::max(changedTo_, position + charsAdded);
    if (reshapePending_) return;
    // Not inside the document's own edit, which is still under way.
    reshapePending_ = true;
    QMetaObject::invokeMethod(this, &LongTextEdit::reshapeChangedBlocks, Qt::QueuedConnection);
}

// An edit that does not come through this class (a cut from the context menu, a text dragged away,
// an input method's) is an edit block of the document's own: the blocks it reshapes join it.
void LongTextEdit::reshapeChangedBlocks() {
    reshapePending_ = false;
    if (changedFrom_ < 0) return;
    const int to = std::min(changedTo_, document()->characterCount() - 1);
    const int from = std::min(changedFrom_, to);
    changedFrom_ = changedTo_ = -1;
    keepBlocksBounded(from, to, true);
}
