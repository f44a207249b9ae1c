#pragma once

#include <QList>
#include <QStringView>

// How a plain text stands in the blocks of a Qt text document. The document breaks a block at
// every line break it knows ("\n", "\r", "\r\n", U+2029, and U+FDD0 and U+FDD1, which it keeps
// for frames) and keeps every other character in its block as it is. Laying out one block of
// N characters that offer no place to wrap costs about N squared, so a longer line goes on in
// further blocks after breaks that are only for display, each block at most `maxLength` long.
class DocumentBlocks {
public:
    struct Span {
        qsizetype start = 0;  // where the block's text starts in the whole text
        qsizetype length = 0;
        // What stands in the text between the block before and this one: the line break, or
        // nothing for a break only for display (and for the first block).
        QStringView breakBefore;
    };

    static QList<Span> of(QStringView text, qsizetype maxLength);

    // The length of the first piece of `line` (which holds no line break) when it is longer than
    // `maxLength`: after the last white space in the piece's last quarter if there is one, so that
    // the display's break falls between words; else at a character's boundary.
    static qsizetype pieceLength(QStringView line, qsizetype maxLength);

    // True when a break between `before` and `after` falls between two characters as a user sees
    // them (not between a letter and its combining mark, say).
    static bool isCharacterBoundary(QStringView before, QStringView after);

    // The length of the line break at the start of `text`, 0 if it starts with none.
    static qsizetype lineBreakLength(QStringView text);
};
