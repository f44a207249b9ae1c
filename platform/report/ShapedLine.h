#pragma once

#include <QGlyphRun>
#include <QList>

class QFont;
class QPaintDevice;

// A text laid out on one line, ready to be drawn as often as it is needed: its runs of glyphs,
// placed from the line's top left corner, the line's ascent and its width.
struct ShapedLine {
    QList<QGlyphRun> runs;
    double width = 0;
    double ascent = 0;

    // `text` shaped on one line (a tab reaches its tab stop, a trailing blank counts) in `font`
    // on `device`. A line of several runs (characters from other fonts) underlines none of
    // them, as each would underline only itself in its own font: its drawer underlines it as one.
    static ShapedLine of(const QString& text, const QFont& font, QPaintDevice* device);
};
