#pragma once

#include <QPlainTextEdit>

// A multi-line plain-text entry that stays quick with texts of millions of characters, on one
// line or on many. Its document keeps a long line in blocks of a bounded length joined by
// breaks that are only for display (DocumentBlocks, BlockBreaks), so that showing, scrolling and
// typing cost no more than the text: the document lays out only the blocks it shows, and each
// block of them in a bounded time. text() reads the text exactly as it was set or typed: without
// those breaks, and with every character as it stands, where QPlainTextEdit's own toPlainText()
// makes each line separator a "\n" and each no-break space a space. Setting what it reads shows the
// same lines again: a lone "\r" that an edit leaves right before a "\n" is read as "\r\n", since
// the two would read back as one break. Every edit acts on that text as a QPlainTextEdit holding
// it would: the keys that act on a character or a word beside the cursor, typing, pasting and
// removing a selection, undo and redo.
class LongTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // The longest block: one of a line without white space is laid out in a few milliseconds.
    static constexpr qsizetype MaxBlockLength = 8192;

    // A `maxBlockLength` of its own is for tests, which meet many breaks in short texts then.
    explicit LongTextEdit(QWidget* parent = nullptr, qsizetype maxBlockLength = MaxBlockLength);

    QString text() const;
    // Shows the text from its start, with a fresh undo history.
    void setText(const QString& text);
    // What the key that removes to the end of the line does (Ctrl+K where the desktop binds it):
    // removes from the cursor, or a selection's anchor, to the end of the whole line, where the
    // document's own stops at the block's end. In one undo step.
    void removeToEndOfLine();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // QPlainTextEdit's own: they would lay a long line out whole and read it back otherwise.
    using QPlainTextEdit::appendPlainText;
    using QPlainTextEdit::insertPlainText;
    using QPlainTextEdit::setPlainText;
    using QPlainTextEdit::toPlainText;

    // The text from one position of the document to another.
    QString textBetween(int from, int to) const;
    void insertText(QTextCursor& cursor, QStringView text);
    // Ctrl+Left and Ctrl+Right, with Shift too, and Ctrl+Backspace and Ctrl+Delete, over the whole
    // line: the document's own end at every block's end. True when the key is handled.
    bool stepByWord(const QKeyEvent* event);
    void dropEmptySelection();
    void stepToBreakSide(const QKeyEvent* event);
    bool editAtBlockEdge(const QKeyEvent* event);
    // Around the blocks from `from` to `to`: joins the two blocks beside a break only for display
    // where one of them is empty (it would show a line that is not in the text) or where the break
    // falls within a character, and splits each block longer than the limit. Called within an edit
    // block, so that undoing the edit undoes it too; or `joiningLastEdit`, when it joins what it
    // changes, if anything, to the last edit.
    void keepBlocksBounded(int from, int to, bool joiningLastEdit = false);
    void noteChange(int position, int charsAdded);
    void reshapeChangedBlocks();

    const qsizetype maxBlockLength_;
    // What the last edits changed, since their blocks were last reshaped.
    int changedFrom_ = -1, changedTo_ = -1;
    bool editAdded_ = false, reshapePending_ = false;
};
