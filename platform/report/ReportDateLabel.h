#pragma once

#include "platform/report/ReportTextControl.h"

// The date of the run, in the short date form of the user's locale.
class ReportDateLabel : public ReportTextControl {
public:
    using ReportTextControl::ReportTextControl;

protected:
    QByteArrayView text(const ReportRun& run) override;

private:
    QByteArray utf8_;
};
