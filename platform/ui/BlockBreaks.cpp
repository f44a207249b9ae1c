/*
 * Keeps the break before a block as a custom property of the block separator's char format, and
 * reads it back.
 */
#include "platform/ui/BlockBreaks.h"

#include <QTextBlock>

namespace {

// A property id past QTextFormat::UserProperty, so it never collides with Qt's own format
// properties.
constexpr int BreakBefore = QTextFormat::UserProperty + 1;

}  // namespace

QTextCharFormat BlockBreaks::format(QStringView lineBreak) {
    QTextCharFormat format;
    // "\n" is left unset, so a plain format stands for it; any other break, such as "\r\n", is
    // stored.
    if (lineBreak != u"\n") format.setProperty(BreakBefore, lineBreak.toString());
    return format;
}

QString BlockBreaks::before(const QTextBlock& block) {
    const QTextCharFormat format = block.charFormat();
    return format.hasProperty(BreakBefore) ? format.stringProperty(BreakBefore) : QStringLiteral("\n");
}

bool BlockBreaks::followsDisplayBreak(const QTextBlock& block) {
    // The first block has no separator before it, so it never goes on with a line.
    if (!block.isValid() || !block.previous().isValid()) return false;
    const QTextCharFormat format = block.charFormat();
    // Only an empty stored break is one for display alone.
    return format.hasProperty(BreakBefore) && format.stringProperty(BreakBefore).isEmpty();
}
