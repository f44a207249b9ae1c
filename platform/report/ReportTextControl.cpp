#include "platform/report/ReportTextControl.h"

#include "platform/report/ReportGlyphLog.h"
#include "platform/report/ReportRun.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {

bool isLineBreak(QChar c) {
    switch (c.unicode()) {
    case '\n': case '\v': case '\f': case '\r': case 0x85: case 0x2028: case 0x2029: return true;
    default: return false;
    }
}

// The text with each line break (a CR LF pair counts as one) replaced by a space.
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

bool isLatin1(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

}  // namespace

void ReportTextControl::prepare(ReportRun& run) {
    box_ = QRectF(Left * run.dotsPerInchX, Top * run.dotsPerInchY, Width * run.dotsPerInchX, Height * run.dotsPerInchY);
    roomLeftDots_ = std::max(roomLeft_ * run.dotsPerInchX, 0.0);
    roomRightDots_ = std::min(roomRight_ * run.dotsPerInchX, double(run.device->width()));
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
}

void ReportTextControl::draw(ReportRun& run, double top) {
    QString line = oneLine(text(run));
    QPainter& painter = *run.painter;
    if (HasBackColor) painter.fillRect(box_.translated(0, top), BackColor);
    if (line.isEmpty()) return;
    // A left-aligned text keeps its start and a right-aligned one its end where the box puts
    // them; a centred one may shift within the room when it is wider than its box.
    const double from = TextAlign == AlignLeft ? std::max(box_.left(), roomLeftDots_) : roomLeftDots_;
    const double to = TextAlign == AlignRight ? std::min(box_.right(), roomRightDots_) : roomRightDots_;
    double width = metrics_->horizontalAdvance(line);
    if (width > to - from) {
        line = metrics_->elidedText(line, Qt::ElideRight, std::max(to - from, 0.0));
        if (line.isEmpty()) return;
        width = metrics_->horizontalAdvance(line);
    }
    double x = from;
    if (TextAlign == AlignRight) x = to - width;
    if (TextAlign == AlignCentre) x = std::max(std::min(box_.center().x() - width / 2, to - width), from);
    if (painter.font() != font_) painter.setFont(font_);
    if (painter.pen().color() != TextColor) painter.setPen(TextColor);
    const QPointF start(x, top + box_.top() + baseline_);
    if (run.glyphLog && !isLatin1(line))
        drawLogged(run, line, start, width);
    else
        painter.drawText(start, line);
}

void ReportTextControl::drawLogged(ReportRun& run, const QString& line, QPointF start, double width) const {
    QTextLayout layout(line, font_, run.device);
    layout.beginLayout();
    const QTextLine laidOut = layout.createLine();
    layout.endLayout();
    const QPointF origin(start.x(), start.y() - laidOut.ascent());
    QPainter& painter = *run.painter;
    for (QGlyphRun glyphs : laidOut.glyphRuns()) {
        // Each run would underline only itself, in its own font: the line gets one underline below.
        glyphs.setUnderline(false);
        painter.drawGlyphRun(origin, glyphs);
        run.glyphLog->add(glyphs, line);
    }
    if (Underline) {
        const double y = start.y() + metrics_->underlinePos();
        painter.setPen(QPen(TextColor, metrics_->lineWidth(), Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QLineF(start.x(), y, start.x() + width, y));
    }
}
