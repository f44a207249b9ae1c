#include "platform/report/PageTexts.h"

#include "platform/report/ShapedLine.h"

#include <QPainter>
#include <algorithm>

namespace {

// Whether two fonts are one font of the file, as a PDF writer and the glyph log count them.
bool sameFace(const QRawFont& a, const QRawFont& b) {
    return a.familyName() == b.familyName() && a.styleName() == b.styleName();
}

}  // namespace

PageTexts::Run& PageTexts::runOf(const QRawFont& font, const QColor& color, QPainter& painter) {
    auto run = std::find_if(runs_.begin(), runs_.end(), [&](const Run& r) { return r.font == font && r.color == color; });
    if (run != runs_.end() && !run->glyphs.empty()) return *run;
    // Another run of the same face holds glyphs: those come first.
    const bool outOfOrder = std::any_of(runs_.begin(), runs_.end(),
                                        [&](const Run& r) { return !r.glyphs.empty() && sameFace(r.font, font); });
    if (outOfOrder) draw(painter);
    if (run == runs_.end()) run = runs_.insert(runs_.end(), Run{font, color, {}, {}});
    return *run;
}

void PageTexts::add(const ShapedLine& line, QPointF origin, const QColor& color, QPainter& painter) {
    for (const QGlyphRun& glyphs : line.runs) {
        Run& run = runOf(glyphs.rawFont(), color, painter);
        // Read through constant lists, which share the line's glyphs rather than copy them.
        const QList<quint32> indexes = glyphs.glyphIndexes();
        const QList<QPointF> positions = glyphs.positions();
        run.glyphs.insert(run.glyphs.end(), indexes.begin(), indexes.end());
        // The sum the painter makes for a run drawn from `origin`: each glyph lands where it would.
        for (const QPointF& position : positions) run.positions.push_back(origin + position);
    }
}

void PageTexts::draw(QPainter& painter) {
    for (Run& run : runs_) {
        if (run.glyphs.empty()) continue;
        if (painter.pen().color() != run.color) painter.setPen(run.color);
        QGlyphRun glyphs;
        glyphs.setRawFont(run.font);
        glyphs.setRawData(run.glyphs.data(), run.positions.data(), int(run.glyphs.size()));
        painter.drawGlyphRun(QPointF(), glyphs);
        run.glyphs.clear();
        run.positions.clear();
    }
}
