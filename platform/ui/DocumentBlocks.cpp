#include "platform/ui/DocumentBlocks.h"

#include <QString>
#include <QTextBoundaryFinder>

namespace {

bool isLineBreak(QChar c) {
    switch (c.unicode()) {
    case '\n': case '\r': case 0x2029: case 0xFDD0: case 0xFDD1: return true;
    default: return false;
    }
}

// How many characters on each side of a place tell whether a character boundary is there.
constexpr qsizetype Around = 32;

// The last character boundary at or before `at`, looked for among the few characters around it;
// `at` itself when none is found there (a single character that long is no text a user writes).
qsizetype boundaryAtOrBefore(QStringView line, qsizetype at) {
    const qsizetype from = std::max<qsizetype>(at - Around, 0);
    const QString window = line.mid(from, std::min(line.size(), at + Around) - from).toString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, window);
    graphemes.setPosition(at - from);
    if (graphemes.isAtBoundary()) return at;
    const qsizetype before = graphemes.toPreviousBoundary();
    return before > 0 ? from + before : at;
}

}  // namespace

bool DocumentBlocks::isCharacterBoundary(QStringView before, QStringView after) {
    QString window = before.last(std::min(before.size(), Around)).toString();
    const qsizetype at = window.size();
    window += after.first(std::min(after.size(), Around));
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, window);
    graphemes.setPosition(at);
    return graphemes.isAtBoundary();
}

qsizetype DocumentBlocks::lineBreakLength(QStringView text) {
    if (text.isEmpty() || !isLineBreak(text.front())) return 0;
    return text.startsWith(u"\r\n") ? 2 : 1;
}

qsizetype DocumentBlocks::pieceLength(QStringView line, qsizetype maxLength) {
    for (qsizetype at = maxLength; at > maxLength - maxLength / 4; --at)
        if (line[at - 1].isSpace() && !line[at].isMark()) return at;
    return boundaryAtOrBefore(line, maxLength);
}

QList<DocumentBlocks::Span> DocumentBlocks::of(QStringView text, qsizetype maxLength) {
    QList<Span> spans;
    Span span;
    qsizetype at = 0;
    while (true) {
        qsizetype end = at;
        while (end < text.size() && !isLineBreak(text[end])) ++end;
        // The line from `at` to `end`, in pieces.
        while (end - at > maxLength) {
            span.start = at;
            span.length = pieceLength(text.sliced(at, end - at), maxLength);
            spans.append(span);
            at += span.length;
            span.breakBefore = {};
        }
        span.start = at;
        span.length = end - at;
        spans.append(span);
        const qsizetype breakLength = lineBreakLength(text.sliced(end));
        if (breakLength == 0) return spans;
        span.breakBefore = text.sliced(end, breakLength);
        at = end + breakLength;
    }
}
