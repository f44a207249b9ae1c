#include "platform/report/ReportGlyphLog.h"
#include "reports/PdfTextMap.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextLayout>

namespace {

// The log of `text` drawn in the emoji font.
ReportGlyphLog logOf(const QString& text) {
    QFont font;
    font.setFamilies({"Symbola"});
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    ReportGlyphLog log;
    for (const QGlyphRun& run : line.glyphRuns()) log.add(run, text);
    return log;
}

// A font that drew glyphs the log does not know keeps the writer's map: numbers taken from
// the log would give its glyphs the wrong characters.
TEST(PdfTextMap, AFontWithGlyphsTheLogLacksKeepsItsMap) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath("drawn.pdf");
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        QFont font;
        font.setFamilies({"Symbola"});
        painter.setFont(font);
        painter.drawText(QPointF(100, 100), QString::fromUtf8("💪🔥"));
    }
    EXPECT_TRUE(PdfTextMap::completed(pdf, logOf(QString::fromUtf8("🔥"))).isEmpty());
    // The log of what was drawn completes the map.
    EXPECT_EQ(PdfTextMap::completed(pdf, logOf(QString::fromUtf8("💪🔥"))).size(), 1);
}

}  // namespace
