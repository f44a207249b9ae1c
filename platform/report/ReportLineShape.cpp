/*
 * Scales the line to device dots once per run, and each draw queues it under its pen's shared
 * stroke.
 */
#include "platform/report/ReportLineShape.h"

#include "platform/report/ReportRun.h"


void ReportLineShape::prepare(ReportRun& run) {
    line_ = QLineF(X1 * run.dotsPerInchX, Y1 * run.dotsPerInchY, X2 * run.dotsPerInchX, Y2 * run.dotsPerInchY);
    // PenWidth is in points, so 1 point at 300 dpi is 300/72, about 4.17 dots.
    stroke_ = run.strokeWith(QPen(LineColor, PenWidth * run.dotsPerInchX / 72.0, Qt::SolidLine, Qt::FlatCap));
}

void ReportLineShape::draw(ReportRun& run, double top) { run.strokes[stroke_].lines.push_back(line_.translated(0, top)); }
