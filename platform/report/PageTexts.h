#pragma once

#include <QColor>
#include <QPointF>
#include <QRawFont>

#include <vector>

class QPainter;
struct ShapedLine;

// The texts of a page's rows, gathered as the rows are laid out into one run of glyphs for
// each font and colour, every glyph where it stands on the page, and drawn together once the
// page's last row is laid out: a PDF then selects each font once for a page's values rather
// than once for every value, and holds a handful of text objects a page, not one a value.
// A PDF writer numbers a font's glyphs in the order they are first drawn, and the glyph log
// counts on that order: so each font's glyphs are drawn in the order they were gathered, and
// a text in a font that is gathered at another size or in another colour draws what was
// gathered first.
class PageTexts {
public:
    // Gathers the line, drawn from `origin`, its top left corner, in `color`.
    void add(const ShapedLine& line, QPointF origin, const QColor& color, QPainter& painter);
    // Draws what was gathered, then lets it go.
    void draw(QPainter& painter);

private:
    struct Run {
        QRawFont font;
        QColor color;
        std::vector<quint32> glyphs;
        std::vector<QPointF> positions;
    };
    // The run that gathers glyphs of `font` in `color`, after drawing what would come out of order.
    Run& runOf(const QRawFont& font, const QColor& color, QPainter& painter);

    std::vector<Run> runs_;
};
