#pragma once

#include "platform/report/ReportTextControl.h"

// The number of the page being drawn.
class ReportPageNumberLabel : public ReportTextControl {
public:
    using ReportTextControl::ReportTextControl;

protected:
    QByteArrayView text(const ReportRun& run) override;

private:
    QByteArray utf8_;
};
