#pragma once

#include <QString>
#include <QTextCharFormat>

class QTextBlock;

// What stands in a LongTextEdit's text between a block of its document and the block before: kept in
// the format of the block separator between them (the block's char format), so that it goes with that
// separator when an edit removes one, and the break left between two joined blocks is the one that
// is still in the text. None stands for "\n", the break that the document's own edits put in; an
// empty text is a break only for display.
class BlockBreaks {
public:
    // The format of a block separator standing for `lineBreak`.
    static QTextCharFormat format(QStringView lineBreak);
    static QString before(const QTextBlock& block);
    // True when `block` goes on with the line of the block before it.
    static bool followsDisplayBreak(const QTextBlock& block);
};
