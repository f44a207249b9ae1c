#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class QGlyphRun;
class QRawFont;

// The glyphs a report drew into a PDF file, font by font, in the order each was first drawn,
// and the characters beyond U+FFFF they stand for. Qt's PDF writer numbers a font's glyphs
// in that order but maps back to text only the glyphs of characters up to U+FFFF, so a reader
// would find no emoji in the file; with this log the file's maps can be completed.
class ReportGlyphLog {
public:
    struct Font {
        QList<quint32> glyphs;               // in the order first drawn; glyph 0 the writer holds from the start
        QHash<quint32, QString> beyondFFFF;  // a glyph and the character it stands for
    };

    // Logs a run of glyphs as drawn, of a text whose characters it shows.
    void add(const QGlyphRun& run, const QString& text);

    // By the font's PostScript name, as the writer names the font in the file.
    const QHash<QByteArray, Font>& fonts() const { return fonts_; }

private:
    QByteArray postscriptName(const QRawFont& font);

    QHash<QByteArray, Font> fonts_;
    QHash<QByteArray, QSet<quint32>> drawn_;
    QHash<QString, QByteArray> names_;  // a font's family and style: its PostScript name
};
