#include "platform/report/LineShaper.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTemporaryDir>

// However a report's text is laid out (from its characters' glyphs, or from the part of a long
// text that fills its room), its line is the one the shaper makes of the whole text: on one
// line, cut to its room with an ellipsis.
namespace {

// A line's glyphs and where each stands from the start of its baseline.
struct Placed {
    QStringList fonts;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double width = 0;
    bool operator==(const Placed&) const = default;
};

Placed placed(const ShapedLine& line) {
    Placed p;
    for (const QGlyphRun& run : line.runs) {
        p.fonts << run.rawFont().familyName();
        p.glyphs << run.glyphIndexes();
        for (const QPointF& at : run.positions()) p.positions << at - QPointF(0, line.ascent);
    }
    p.width = line.width;
    return p;
}

// The whole text shaped on one line, each line break a blank, and cut to the room.
Placed wholeTextCut(QString text, const QFont& font, QPaintDevice* device, double room) {
    text.replace("\r\n", " ");
    for (const QChar lineBreak : {QChar(u'\n'), QChar(u'\v'), QChar(u'\f'), QChar(u'\r'), QChar(0x85), QChar(0x2028), QChar(0x2029)})
        text.replace(lineBreak, u' ');
    ShapedLine line = ShapedLine::of(text, font, device);
    if (line.width > room) line = ShapedLine::of(QFontMetricsF(font, device).elidedText(text, Qt::ElideRight, room), font, device);
    return placed(line);
}

struct Case {
    const char* what;
    QString text;
    double roomInches;
};

TEST(LineShaperTest, LaysEveryTextOutAsTheShaperLaysOutTheWholeText) {
    QTemporaryDir folder;
    QPdfWriter device(folder.filePath("page.pdf"));
    const double dpi = device.logicalDpiX();
    const QString zeroWidth = QString(QChar(0x200B)).repeated(400);  // 1,200 bytes that take no room
    const Case cases[] = {
        {"a date", "2025-01-11 11:11:00", 1.1},
        {"a number", "1.23456789012346e+16", 0.8},
        {"a negative number with blanks", " -98765.5 ", 0.8},
        {"a number wider than its room", "-98765432109876.5", 0.5},
        {"a word", "Running", 0.8},
        {"a long line", QString("Hill reps ").repeated(2000), 1.4},
        {"lines ended by CR LF with tabs", QString("lap\tok\r\n").repeated(2500), 1.4},
        {"each kind of line break", QString("a\nb\rc\vd\fe\u0085f\u2028g\u2029h\r\n").repeated(1000), 1.4},
        {"room filled only after the first parts", zeroWidth + QString("Long ride ").repeated(200), 1.4},
        {"joined letters written from the right", QString::fromUtf8("مرحبا بالعالم ").repeated(1000), 1.4},
        {"marks, emoji and Chinese", QString::fromUtf8("e\u0301\u0327 🏃‍♀️ 后面很累 ").repeated(1000), 1.4},
        {"a line as wide as the page", QString("Long ride ").repeated(2000), 8},
        {"a short text in a room of nothing", "Low", 0},
    };
    QStringList families = {"Nimbus Sans"};
    // Fonts that set some pairs of digits and signs apart or together.
    for (const char* kerning : {"Nimbus Sans [URW ]", "Z003", "C059"}) families << kerning;
    for (const QString& family : families) {
        for (const bool bold : {false, true}) {
            QFont font;
            font.setFamilies({family, "Symbola"});
            font.setPointSizeF(8);
            font.setBold(bold);
            for (const Case& c : cases) {
                const double room = c.roomInches * dpi;
                LineShaper shaper(font, &device, room);
                const QByteArray text = c.text.toUtf8();
                const Placed expected = wholeTextCut(c.text, font, &device, room);
                // The first time, and again when it repeats.
                for (int time = 0; time < 2; ++time)
                    EXPECT_EQ(placed(shaper.line(text, nullptr)), expected) << c.what << " in " << family.toStdString();
            }
        }
    }
}

}  // namespace
