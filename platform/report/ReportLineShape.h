#pragma once

#include "platform/report/ReportControl.h"

#include <QColor>
#include <QLineF>
#include <QPen>

// A solid straight line from (X1, Y1) to (X2, Y2), in inches.
class ReportLineShape : public ReportControl {
public:
    using ReportControl::ReportControl;

    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    QColor LineColor = Qt::black;
    double PenWidth = 1;  // in points

    void prepare(ReportRun& run) override;
    void draw(ReportRun& run, double top) override;

private:
    QLineF line_;
    size_t stroke_ = 0;  // the run's stroke of this line's pen
};
