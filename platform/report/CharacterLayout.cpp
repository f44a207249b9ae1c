/*
 * Lays out texts of date and number characters by adding up each character's advance and the space
 * the font puts between each pair, both found by shaping that character or pair once. layOut turns
 * each byte into a slot of Characters, asks glyph and pair for it (which call findGlyph and
 * findPair on first use) and writes glyph indexes and positions into lists that line_'s single run
 * shares. Any character or pair the shaper draws some other way makes layOut answer null, so the
 * caller shapes that text itself.
 */
#include "platform/report/CharacterLayout.h"

namespace {

// Each byte's slot among the characters, or -1.
constexpr std::array<qint8, 256> slotsOf(std::string_view characters) {
    // Bytes outside Characters keep -1; the others take their index: '0' is 0, the blank 10, 'e'
    // 15.
    std::array<qint8, 256> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < characters.size(); ++i) table[quint8(characters[i])] = qint8(i);
    return table;
}

}  // namespace

void CharacterLayout::findGlyph(int slot) {
    // Marked before shaping, so a character with no usable glyph is shaped only once and keeps no
    // glyph.
    glyphFound_[slot] = true;
    const ShapedLine shaped = ShapedLine::of(QString(QLatin1Char(Characters[slot])), font_, device_);
    // Only one run of exactly one glyph counts: a fallback font or a character drawn as several
    // glyphs leaves the slot empty.
    const QList<quint32> indexes = shaped.runs.size() == 1 ? shaped.runs[0].glyphIndexes() : QList<quint32>();
    // Every glyph must come from the first glyph's font so that one run can hold the whole text.
    if (indexes.size() == 1 && (!rawFont_.isValid() || shaped.runs[0].rawFont() == rawFont_)) {
        if (!rawFont_.isValid()) rawFont_ = shaped.runs[0].rawFont();
        glyphs_[slot] = Glyph{indexes[0], shaped.width};
    }
}

void CharacterLayout::findPair(int first, int second) {
    pairFound_[first][second] = true;
    const char both[] = {Characters[first], Characters[second]};
    const ShapedLine shaped = ShapedLine::of(QString::fromLatin1(both, 2), font_, device_);
    // Only reached through pair from layOut, after both glyphs were found.
    const Glyph one = *glyphs_[first], two = *glyphs_[second];
    // A ligature or substitution changes the indexes, and the pair stays empty.
    if (shaped.runs.size() == 1 && shaped.runs[0].glyphIndexes() == QList<quint32>{one.index, two.index}) {
        // For example, glyph one advances 7.2 and glyph two starts at 6.9: between is -0.3.
        const double between = shaped.runs[0].positions()[1].x() - one.advance;
        // Only the space between them changes: the pair is as wide as its glyphs and that space.
        if (shaped.width == one.advance + between + two.advance) pairs_[first][second] = between;
    }
}

const ShapedLine* CharacterLayout::layOut(QByteArrayView text) {
    static constexpr std::array<qint8, 256> Slots = slotsOf(Characters);
    if (text.isEmpty() || text.size() > MostCharacters) return nullptr;
    for (const char c : text)
        if (Slots[quint8(c)] < 0) return nullptr;
    // Letting the run's lists go first leaves indexes_ and positions_ unshared, so data() below
    // writes in place instead of copying them.
    if (!line_.runs.isEmpty()) {
        line_.runs[0].setGlyphIndexes({});
        line_.runs[0].setPositions({});
    }
    indexes_.resize(text.size());
    positions_.resize(text.size());
    quint32* const indexes = indexes_.data();
    QPointF* const positions = positions_.data();
    double x = 0;
    int previous = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int slot = Slots[quint8(text[i])];
        const std::optional<Glyph>& g = glyph(slot);
        if (!g) return nullptr;
        if (previous >= 0) {
            const std::optional<double>& between = pair(previous, slot);
            if (!between) return nullptr;
            // "12": glyph 1 at 0, x becomes its advance 7, a pair value of -0.5 puts glyph 2 at
            // 6.5.
            x += *between;
        }
        indexes[i] = g->index;
        positions[i] = QPointF(x, 0);
        x += g->advance;
        previous = slot;
    }
    // Built once; later calls only replace its glyphs and positions.
    if (line_.runs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(rawFont_);
        run.setUnderline(font_.underline());
        run.setOverline(font_.overline());
        run.setStrikeOut(font_.strikeOut());
        line_.runs.append(run);
    }
    line_.runs[0].setGlyphIndexes(indexes_);
    line_.runs[0].setPositions(positions_);
    line_.width = x;
    return &line_;
}
