#include "platform/report/ReportTextControl.h"

#include "platform/report/ReportRun.h"

#include <QPainter>

void ReportTextControl::prepare(const ReportRun& run) {
    box_ = QRectF(Left * run.dotsPerInchX, Top * run.dotsPerInchY, Width * run.dotsPerInchX, Height * run.dotsPerInchY);
    font_ = QFont(TextFont);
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
    const QString line = text(run);
    QPainter& painter = *run.painter;
    if (HasBackColor) painter.fillRect(box_.translated(0, top), BackColor);
    if (line.isEmpty()) return;
    double x = box_.left();
    if (TextAlign != AlignLeft) {
        const double room = box_.width() - metrics_->horizontalAdvance(line);
        x += TextAlign == AlignRight ? room : room / 2;
    }
    if (painter.font() != font_) painter.setFont(font_);
    if (painter.pen().color() != TextColor) painter.setPen(TextColor);
    painter.drawText(QPointF(x, top + box_.top() + baseline_), line);
}
