#include "platform/report/ReportLineShape.h"

#include "platform/report/ReportRun.h"

#include <QPainter>

void ReportLineShape::prepare(const ReportRun& run) {
    line_ = QLineF(X1 * run.dotsPerInchX, Y1 * run.dotsPerInchY, X2 * run.dotsPerInchX, Y2 * run.dotsPerInchY);
    pen_ = QPen(LineColor, PenWidth * run.dotsPerInchX / 72.0, Qt::SolidLine, Qt::FlatCap);
}

void ReportLineShape::draw(ReportRun& run, double top) {
    QPainter& painter = *run.painter;
    if (painter.pen() != pen_) painter.setPen(pen_);
    painter.drawLine(line_.translated(0, top));
}
