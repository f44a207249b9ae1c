/*
 * Adds the characters beyond U+FFFF to the glyph-to-text maps of the writer's fonts. completed
 * picks the fonts the glyph log marks as having drawn such characters and walks the file's objects
 * from the end. For each Type 0 font whose /BaseFont is one of them, it checks that the font's
 * CIDSet counts exactly the logged glyphs plus glyph 0. It then inserts bfchar entries before the
 * map's endcmap and returns the rebuilt stream as an object that replaces the old one.
 */
#include "reports/PdfTextMap.h"

#include "platform/Exceptions.h"
#include "platform/report/ReportGlyphLog.h"
#include "reports/PdfCrossReference.h"

#include <QHash>

#include <bit>

namespace PdfTextMap {

namespace {

using Reference = PdfCrossReference::Reference;

// The name after `key` in `dictionary`, without its slash.
QByteArray nameOf(const QByteArray& dictionary, const QByteArray& key) {
    // The key must be followed by one space and a slash: for "/Subtype /Type0", start lands on the
    // T and the scan stops at the next delimiter, giving "Type0". A missing key gives an empty
    // name.
    const qsizetype at = dictionary.indexOf(key + " /");
    if (at < 0) return {};
    const qsizetype start = at + key.size() + 2;
    qsizetype end = start;
    while (end < dictionary.size() && !QByteArrayView("\n\r\t /<>[]()").contains(dictionary[end])) ++end;
    return dictionary.mid(start, end - start);
}

// The writer's fonts are Type 0 fonts with one descendant each.
Reference descendantOf(const QByteArray& font) {
    const qsizetype at = font.indexOf("/DescendantFonts");
    const qsizetype open = at < 0 ? -1 : font.indexOf('[', at);
    // The text after "[" is parsed as the value of a made-up key /D, so the array's first
    // reference is read by the same parser as any dictionary entry.
    return open < 0 ? Reference{} : PdfCrossReference::reference("/D " + font.mid(open + 1), "/D");
}

// How many glyphs the font holds: its set of glyph numbers has one bit for each.
qsizetype glyphCount(const PdfCrossReference& file, const QByteArray& font) {
    const Reference descendant = descendantOf(font);
    if (!descendant.isValid()) return -1;
    const Reference descriptor = PdfCrossReference::reference(file.dictionary(descendant), "/FontDescriptor");
    if (!descriptor.isValid()) return -1;
    const Reference set = PdfCrossReference::reference(file.dictionary(descriptor), "/CIDSet");
    if (!set.isValid()) return -1;
    qsizetype count = 0;
    for (const char byte : file.streamData(set)) count += std::popcount(quint8(byte));
    return count;
}

QByteArray hex16(uint value) { return QByteArray::number(value, 16).toUpper().rightJustified(4, '0'); }

// Entries for each logged glyph that stands for a character beyond U+FFFF: the writer gives
// glyph 0 number 0 and every other glyph the next number when it is first drawn.
QByteArray entriesFor(const ReportGlyphLog::Font& font) {
    QList<QByteArray> entries;
    for (qsizetype i = 0; i < font.glyphs.size(); ++i) {
        const auto character = font.beyondFFFF.constFind(font.glyphs[i]);
        if (character == font.beyondFFFF.constEnd()) continue;
        QByteArray text;
        for (const QChar unit : *character) text += hex16(unit.unicode());
        // Log entry i gets glyph number i + 1, because number 0 is glyph 0: the first logged glyph
        // becomes <0001>. A character beyond U+FFFF is written as its two UTF-16 units, four hex
        // digits each.
        entries.append('<' + hex16(uint(i + 1)) + "> <" + text + ">\n");
    }
    QByteArray blocks;
    // 250 entries, for example, make blocks of 100, 100 and 50.
    for (qsizetype first = 0; first < entries.size(); first += 100) {  // a block holds at most 100
        const QList<QByteArray> block = entries.mid(first, 100);
        blocks += QByteArray::number(block.size()) + " beginbfchar\n" + block.join() + "endbfchar\n";
    }
    return blocks;
}

}  // namespace

QList<PdfDocumentInfo::ReplacedObject> completed(const QString& path, const ReportGlyphLog& log) {
    QHash<QByteArray, ReportGlyphLog::Font> wanted;
    for (auto font = log.fonts().cbegin(); font != log.fonts().cend(); ++font)
        if (!font->beyondFFFF.isEmpty()) wanted.insert(font.key(), *font);
    QList<PdfDocumentInfo::ReplacedObject> replaced;
    if (wanted.isEmpty()) return replaced;

    const PdfCrossReference file(path);
    // Each font is erased from wanted once found, so the object nearest the end with that name is
    // the only one taken, and the walk stops early once every font is found.
    for (const Reference& object : file.objectsFromTheEnd()) {
        if (wanted.isEmpty()) break;
        QByteArray font;
        try {
            font = file.dictionary(object);
        } catch (const IOException&) {
            continue;  // no dictionary
        }
        if (nameOf(font, "/Subtype") != "Type0") continue;
        const auto logged = wanted.constFind(nameOf(font, "/BaseFont"));
        if (logged == wanted.constEnd()) continue;
        const ReportGlyphLog::Font glyphs = *logged;
        wanted.erase(logged);
        const Reference toUnicode = PdfCrossReference::reference(font, "/ToUnicode");
        // The font was erased from wanted above, so a font that fails here is not looked for
        // again. Unless the CIDSet counts the logged glyphs plus glyph 0, the log's numbering
        // cannot be trusted to match the font's, and the map stays as written.
        if (!toUnicode.isValid() || glyphCount(file, font) != glyphs.glyphs.size() + 1) continue;
        QByteArray map = file.streamData(toUnicode);
        const qsizetype end = map.lastIndexOf("endcmap");
        if (end < 0) continue;
        // The new blocks go just before "endcmap", so they stay inside the cmap.
        map.insert(end, entriesFor(glyphs));
        // The replacement stream has no /Filter, and its /Length is the byte size of the rebuilt
        // map.
        replaced.append({toUnicode.number, "<< /Length " + QByteArray::number(map.size()) + " >>\nstream\n" + map +
                                               "\nendstream"});
    }
    return replaced;
}

}  // namespace PdfTextMap
