#include "platform/report/LineShaper.h"

#include "platform/report/ReportGlyphLog.h"

#include <algorithm>

namespace {

// The first part of a long text shaped to see whether it fills the room; a part that does
// not is doubled until it does or is the whole text. Few lines of a page hold more.
constexpr qsizetype FirstPart = 512;
// A cut this many characters or more before a part's end is where the whole text is cut: the
// shaper looks only a few characters ahead (a mark, a joining letter, a CR LF pair).
constexpr qsizetype CutBeforeEnd = 32;

bool isLineBreak(QChar c) {
    switch (c.unicode()) {
    case '\n': case '\v': case '\f': case '\r': case 0x85: case 0x2028: case 0x2029: return true;
    default: return false;
    }
}

// The text with each line break (a CR LF pair counts as one) replaced by a blank.
QString oneLine(const QString& text) {
    if (std::none_of(text.begin(), text.end(), isLineBreak)) return text;
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i])) {
            line += text[i];
            continue;
        }
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        line += u' ';
    }
    return line;
}

// The characters of the first `size` bytes of a longer UTF-8 text, none of them cut.
QString firstCharacters(QByteArrayView text, qsizetype size) {
    // A character has at most three bytes after its first.
    for (int back = 0; back < 3 && size > 0 && (quint8(text[size]) & 0xC0) == 0x80; ++back) --size;
    return QString::fromUtf8(text.first(size));
}

bool isLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

}  // namespace

LineShaper::LineShaper(const QFont& font, QPaintDevice* device, double room)
    : font_(font), device_(device), metrics_(font, device), room_(std::max(room, 0.0)), characters_(font, device) {}

const ShapedLine& LineShaper::line(QByteArrayView text, ReportGlyphLog* log) {
    if (const ShapedLine* laidOut = characters_.layOut(text); laidOut && laidOut->width <= room_) return *laidOut;
    if (text.size() > KeptLength) return long_ = shaped(text, log);
    const auto found = kept_.constFind(QByteArray::fromRawData(text.data(), text.size()));
    if (found != kept_.constEnd()) return *found;
    if (kept_.size() >= KeptTexts) kept_.clear();
    return *kept_.insert(text.toByteArray(), shaped(text, log));
}

ShapedLine LineShaper::shaped(QByteArrayView text, ReportGlyphLog* log) const {
    for (qsizetype part = std::min(text.size(), FirstPart);; part = std::min(text.size(), 2 * part)) {
        const bool whole = part == text.size();
        QString line = oneLine(whole ? QString::fromUtf8(text) : firstCharacters(text, part));
        ShapedLine shaped = ShapedLine::of(line, font_, device_);
        if (shaped.width > room_) {
            const QString cut = metrics_.elidedText(line, Qt::ElideRight, room_);
            if (!whole && cut.size() + CutBeforeEnd > line.size()) continue;
            line = cut;
            shaped = ShapedLine::of(line, font_, device_);
        } else if (!whole) {
            continue;
        }
        if (log && !isLatin1(line))
            for (const QGlyphRun& glyphs : shaped.runs) log->add(glyphs, line);
        return shaped;
    }
}
