#pragma once

#include "platform/report/CharacterLayout.h"
#include "platform/report/ShapedLine.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>

class QPaintDevice;
class ReportGlyphLog;

// Lays a text control's texts out on one line each, its line breaks as blanks (a CR LF pair
// as one), cut with an ellipsis where it would be wider than the control's room. A text is
// shaped once and its glyphs drawn again wherever it repeats; dates and numbers are laid out
// from their characters' glyphs; and a long text costs only as much as the part of it that
// can be drawn, however long it is and however many lines it has.
class LineShaper {
public:
    // `room`: the width, in the device's units, that a line may take.
    LineShaper(const QFont& font, QPaintDevice* device, double room);

    // The line that prints `text` (UTF-8), valid until the next call. The caller draws every
    // line it is given: a line shaped for a text beyond Latin-1 is logged in `log` (if any) then.
    const ShapedLine& line(QByteArrayView text, ReportGlyphLog* log);

private:
    ShapedLine shaped(QByteArrayView text, ReportGlyphLog* log) const;

    // Texts longer than this are rarely repeated: they are shaped each time, not kept.
    static constexpr qsizetype KeptLength = 256;
    // The most texts kept at once; when there are as many, they are all let go.
    static constexpr qsizetype KeptTexts = 4096;

    QFont font_;
    QPaintDevice* device_;
    QFontMetricsF metrics_;
    double room_;
    CharacterLayout characters_;
    QHash<QByteArray, ShapedLine> kept_;
    ShapedLine long_;
};
