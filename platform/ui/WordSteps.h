#pragma once

class QTextDocument;

// Word steps in a LongTextEdit's document (Ctrl+Left and Ctrl+Right, and what Ctrl+Backspace and
// Ctrl+Delete remove) as one block holding each whole line takes them: the document's own steps
// end at every block's end, breaks only for display included. Where a step ends QTextLayout
// decides, from each character on its own (white space, word separators), so a step reads the line
// in pieces of a bounded length and costs no more than the way it goes.
class WordSteps {
public:
    // The position that a step forward or back from `position` reaches.
    static int next(const QTextDocument& document, int position, int pieceLength);
    static int previous(const QTextDocument& document, int position, int pieceLength);
};
