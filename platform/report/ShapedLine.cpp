/*
 * Shapes a text as one unwrapped line with Qt's text layout, and keeps the line's glyph runs,
 * natural width and ascent.
 */
#include "platform/report/ShapedLine.h"

#include <QTextLayout>

ShapedLine ShapedLine::of(const QString& text, const QFont& font, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Trailing blanks count toward the natural width, so a right-aligned or centred text places
    // them too.
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    ShapedLine shaped{line.glyphRuns(), line.naturalTextWidth(), line.ascent()};
    if (shaped.runs.size() > 1)
        for (QGlyphRun& run : shaped.runs) run.setUnderline(false);
    return shaped;
}
