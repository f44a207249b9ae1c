#include "platform/ui/WordSteps.h"

#include "platform/ui/BlockBreaks.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

// A piece of a line of the document: its text, where each block's part of it stands in the document,
// and whether it reaches the line's end (read forward) or start (read back).
struct LinePiece {
    struct Run {
        int index;     // where the block's part starts in `text`
        int position;  // where it starts in the document
    };
    QString text;
    std::vector<Run> runs;
    bool reachesLineEdge = false;

    // Where the character at `index` stands in the document; at a break only for display, the start
    // of the block after it.
    int position(int index) const {
        auto run = std::upper_bound(runs.begin(), runs.end(), index,
                                    [](int at, const Run& run) { return at < run.index; });
        --run;
        return run->position + (index - run->index);
    }
};

// At least `length` characters of the line from `position` on, or the rest of it.
LinePiece pieceAfter(const QTextDocument& document, int position, int length) {
    LinePiece piece;
    QTextBlock block = document.findBlock(position);
    int from = position - block.position();
    while (true) {
        piece.runs.push_back({int(piece.text.size()), block.position() + from});
        piece.text += QStringView(block.text()).sliced(from);
        block = block.next();
        piece.reachesLineEdge = !BlockBreaks::followsDisplayBreak(block);
        if (piece.reachesLineEdge || piece.text.size() >= length) return piece;
        from = 0;
    }
}

// At least `length` characters of the line before `position`, or all of it there is.
LinePiece pieceBefore(const QTextDocument& document, int position, int length) {
    struct Part {
        QTextBlock block;
        int length;
    };
    std::vector<Part> parts;  // from the last
    QTextBlock block = document.findBlock(position);
    parts.push_back({block, position - block.position()});
    int total = parts.back().length;
    while (BlockBreaks::followsDisplayBreak(block) && total < length) {
        block = block.previous();
        parts.push_back({block, block.length() - 1});
        total += parts.back().length;
    }
    LinePiece piece;
    piece.reachesLineEdge = !BlockBreaks::followsDisplayBreak(block);
    for (auto part = parts.crbegin(); part != parts.crend(); ++part) {
        piece.runs.push_back({int(piece.text.size()), part->block.position()});
        piece.text += QStringView(part->block.text()).first(part->length);
    }
    return piece;
}

}  // namespace

int WordSteps::next(const QTextDocument& document, int position, int pieceLength) {
    while (true) {
        const LinePiece piece = pieceAfter(document, position, pieceLength);
        // At the line's end, the step goes over its line break.
        if (piece.text.isEmpty()) return std::min(piece.position(0) + 1, document.characterCount() - 1);
        const int end = QTextLayout(piece.text).nextCursorPosition(0, QTextLayout::SkipWords);
        if (end < piece.text.size() || piece.reachesLineEdge) return piece.position(end);
        // The step went on to the piece's end: it goes on in the same way from the piece's last
        // character, which it passed over.
        position = piece.position(int(piece.text.size()) - 1);
    }
}

int WordSteps::previous(const QTextDocument& document, int position, int pieceLength) {
    while (true) {
        const LinePiece piece = pieceBefore(document, position, pieceLength);
        // At the line's start, the step goes over the line break before it.
        if (piece.text.isEmpty()) return std::max(piece.runs.front().position - 1, 0);
        const int start =
            QTextLayout(piece.text).previousCursorPosition(int(piece.text.size()), QTextLayout::SkipWords);
        if (start > 0 || piece.reachesLineEdge) return piece.position(start);
        position = piece.position(1);
    }
}
