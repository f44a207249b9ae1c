/*
 * Records, for each font's PostScript name, the glyphs drawn in the order they were first drawn,
 * and which glyph draws each character beyond U+FFFF. Names are read from the font's naming table
 * and cached by family and style.
 */
#include "platform/report/ReportGlyphLog.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QtEndian>

namespace {

quint16 at16(const QByteArray& table, qsizetype offset) {
    // Reads past the table's end give 0, so a short table yields no records.
    return offset + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + offset) : 0;
}

// The PostScript name (name 6) of a font's naming table, as the font's own engine reads it:
// from a Windows record in UTF-16, else from a Macintosh record in Latin letters.
QByteArray postscriptNameIn(const QByteArray& table) {
    const quint16 count = at16(table, 2);
    const quint16 strings = at16(table, 4);
    QByteArray mac;
    for (quint16 i = 0; i < count; ++i) {
        // Records are 12 bytes after a 6-byte header: platform at 0, name id at 6, length at 8,
        // and an offset at 10 from the string storage.
        const qsizetype record = 6 + 12 * i;
        const quint16 platform = at16(table, record), nameId = at16(table, record + 6);
        const quint16 length = at16(table, record + 8), offset = at16(table, record + 10);
        const qsizetype start = qsizetype(strings) + offset;
        if (nameId != 6 || start + length > table.size()) continue;
        // A Windows record is answered at once; the first Macintosh record waits as the fallback.
        if (platform == 3) {
            QString name;
            // Big-endian UTF-16 units: a length of 10 bytes gives 5 characters.
            for (qsizetype c = 0; c + 1 < length; c += 2) name += QChar(at16(table, start + c));
            return name.toLatin1();
        }
        if (platform == 1 && mac.isEmpty()) mac = table.mid(start, length);
    }
    return mac;
}

}  // namespace

QByteArray ReportGlyphLog::postscriptName(const QRawFont& font) {
    const QString key = font.familyName() + QLatin1Char('\n') + font.styleName();
    auto known = names_.constFind(key);
    if (known == names_.constEnd())
        known = names_.insert(key, postscriptNameIn(font.fontTable("name")).replace(' ', '_'));
    return *known;
}

void ReportGlyphLog::add(const QGlyphRun& run, const QString& text) {
    const QRawFont font = run.rawFont();
    const QByteArray name = postscriptName(font);
    Font& logged = fonts_[name];
    QSet<quint32>& drawn = drawn_[name];
    const QList<quint32> glyphs = run.glyphIndexes();
    for (const quint32 glyph : glyphs) {
        // Glyph 0 is skipped; each other glyph is logged once, in the order first drawn.
        if (glyph != 0 && !drawn.contains(glyph)) {
            drawn.insert(glyph);
            logged.glyphs.append(glyph);
        }
    }
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        // Only surrogate pairs, such as the two units of U+1F600, are beyond U+FFFF.
        if (!text[i].isHighSurrogate() || !text[i + 1].isLowSurrogate()) continue;
        const QString character = text.mid(i, 2);
        const QList<quint32> own = font.glyphIndexesForString(character);
        // Recorded only when the font's own glyph for the character appears in this run.
        if (!own.isEmpty() && own[0] != 0 && glyphs.contains(own[0])) logged.beyondFFFF.insert(own[0], character);
        ++i;
    }
}
