#include "platform/report/ReportTextControl.h"

#include "platform/report/ReportRun.h"

#include <QFontInfo>
#include <QPainter>
#include <algorithm>

void ReportTextControl::prepare(ReportRun& run) {
    box_ = QRectF(Left * run.dotsPerInchX, Top * run.dotsPerInchY, Width * run.dotsPerInchX, Height * run.dotsPerInchY);
    const double roomLeft = std::max(roomLeft_ * run.dotsPerInchX, 0.0);
    const double roomRight = std::min(roomRight_ * run.dotsPerInchX, double(run.device->width()));
    // A left-aligned text keeps its start and a right-aligned one its end where the box puts
    // them; a centred one may shift within the room when it is wider than its box.
    from_ = TextAlign == AlignLeft ? std::max(box_.left(), roomLeft) : roomLeft;
    to_ = TextAlign == AlignRight ? std::min(box_.right(), roomRight) : roomRight;
    font_ = QFont(TextFont);
    // Characters the text font lacks come from the emoji font before the system's fallback,
    // which would take a colour emoji font whose bitmaps a PDF cannot hold. The text font is
    // named as the system resolves it: an alias such as Helvetica is found only alone.
    font_.setFamilies({QFontInfo(font_).family(), QString(EmojiFont)});
    font_.setPointSizeF(TextSize * 2.0 / 3.0);
    font_.setBold(Bold);
    font_.setItalic(Italic);
    font_.setUnderline(Underline);
    metrics_.emplace(font_, run.device);
    const double lineHeight = metrics_->ascent() + metrics_->descent();
    switch (VerticalAlign) {
    case AlignTop: baseline_ = metrics_->ascent(); break;
    case AlignBottom: baseline_ = box_.height() - metrics_->descent(); break;
    default: baseline_ = (box_.height() - lineHeight) / 2 + metrics_->ascent(); break;
    }
    shaper_.emplace(font_, run.device, to_ - from_);
}

void ReportTextControl::draw(ReportRun& run, double top) {
    const QByteArrayView value = text(run);
    QPainter& painter = *run.painter;
    if (HasBackColor) {
        run.rowTexts.draw(painter);  // the row texts gathered so far lie under the box, as they were drawn before it
        painter.fillRect(box_.translated(0, top), BackColor);
    }
    if (value.isEmpty()) return;
    const ShapedLine& line = shaper_->line(value, run.glyphLog);
    if (line.runs.isEmpty()) return;
    double x = from_;
    if (TextAlign == AlignRight) x = to_ - line.width;
    if (TextAlign == AlignCentre) x = std::max(std::min(box_.center().x() - line.width / 2, to_ - line.width), from_);
    const QPointF start(x, top + box_.top() + baseline_);
    const QPointF origin(x, start.y() - line.ascent);
    // An underline spans its own text alone, so an underlined text is drawn on its own.
    if (run.gatherTexts && !Underline) {
        run.rowTexts.add(line, origin, TextColor, painter);
        return;
    }
    run.rowTexts.draw(painter);
    if (painter.pen().color() != TextColor) painter.setPen(TextColor);
    for (const QGlyphRun& glyphs : line.runs) painter.drawGlyphRun(origin, glyphs);
    if (Underline && line.runs.size() > 1) {
        const double y = start.y() + metrics_->underlinePos();
        painter.setPen(QPen(TextColor, metrics_->lineWidth(), Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QLineF(start.x(), y, start.x() + line.width, y));
    }
}
