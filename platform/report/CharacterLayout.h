#pragma once

#include "platform/report/ShapedLine.h"

#include <QByteArrayView>
#include <QFont>
#include <QPointF>
#include <QRawFont>

#include <array>
#include <optional>
#include <string_view>

// Lays out short texts made only of the characters of dates, times and numbers ("0" to "9",
// the blank and "+-.:e") from each character's glyph and advance and what the font adds
// between each pair, as the shaper gives them: shaped once, not for every text, so that a
// report's many distinct dates and amounts cost little. A character or pair that the shaper
// does not draw as its own glyph in the text's font is left to the shaper.
class CharacterLayout {
public:
    CharacterLayout(const QFont& font, QPaintDevice* device) : font_(font), device_(device) {}

    // `text` laid out as the shaper would lay it out, valid until the next call; none when it
    // holds another character or more than a few.
    const ShapedLine* layOut(QByteArrayView text);

private:
    static constexpr std::string_view Characters = "0123456789 +-.:e";
    static constexpr int Count = int(Characters.size());
    static constexpr qsizetype MostCharacters = 64;

    struct Glyph {
        quint32 index = 0;
        double advance = 0;
    };
    // The glyph of the character in `slot` of Characters, found on its first use.
    const std::optional<Glyph>& glyph(int slot) {
        if (!glyphFound_[slot]) findGlyph(slot);
        return glyphs_[slot];
    }
    // What the font adds between two characters, found on the pair's first use.
    const std::optional<double>& pair(int first, int second) {
        if (!pairFound_[first][second]) findPair(first, second);
        return pairs_[first][second];
    }
    void findGlyph(int slot);
    void findPair(int first, int second);

    QFont font_;
    QPaintDevice* device_;
    QRawFont rawFont_;  // the font of the first glyph found: every glyph laid out here is of it
    std::array<bool, Count> glyphFound_{};
    std::array<std::optional<Glyph>, Count> glyphs_;
    std::array<std::array<bool, Count>, Count> pairFound_{};
    std::array<std::array<std::optional<double>, Count>, Count> pairs_;

    // The line's glyphs and places, which its run shares, so that a page's texts take them
    // without copying; the run lets them go while they are laid out anew, so that they are
    // rewritten in place.
    QList<quint32> indexes_;
    QList<QPointF> positions_;
    ShapedLine line_;
};
