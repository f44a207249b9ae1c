#pragma once

#include <QPlainTextEdit>

class QTextBlock;

// A multi-line plain-text entry that stays quick with texts of millions of characters, on one
// line or on many. Its document keeps a long line in blocks of a bounded length joined by
// breaks that are only for display (DocumentBlocks), so that showing, scrolling and typing cost
// no more than the text: the document lays out only the blocks it shows, and each block of them
// in a bounded time. text() reads the text exactly as it was set or typed: without those breaks,
// and with every character as it stands, where QPlainTextEdit's own toPlainText() makes each line
// separator a "\n" and each no-break space a space.
class LongTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // The longest block: one of a line without white space is laid out in a few milliseconds.
    static constexpr qsizetype MaxBlockLength = 8192;

    explicit LongTextEdit(QWidget* parent = nullptr);

    QString text() const;
    // Shows the text from its start, with a fresh undo history.
    void setText(const QString& text);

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
    // The keys whose step over a break only for display would do nothing the user sees: they
    // step over it as well. True when the key is handled.
    bool stepOverDisplayBreak(QKeyEvent* event);
    void noteChange(int position, int charsAdded);
    // Splits each block that an edit made longer than MaxBlockLength, as part of that edit.
    void splitLongBlocks();

    int changedFrom_ = -1, changedTo_ = -1;
    bool splitPending_ = false;
};
