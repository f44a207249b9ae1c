#pragma once

#include "platform/report/ReportTextControl.h"

// The number of the page being drawn.
class ReportPageNumberLabel : public ReportTextControl {
public:
    using ReportTextControl::ReportTextControl;

protected:
    QString text(const ReportRun& run) override;
};
