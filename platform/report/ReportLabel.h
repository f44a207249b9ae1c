#pragma once

#include "platform/report/ReportTextControl.h"

#include <functional>

// A fixed text. BeforePrinting, when set, is called each time the label is about to be
// drawn, so that it can change the text first.
class ReportLabel : public ReportTextControl {
public:
    using ReportTextControl::ReportTextControl;

    QString Text;
    std::function<void(ReportLabel&)> BeforePrinting;

protected:
    QByteArrayView text(const ReportRun& run) override;

private:
    QByteArray utf8_;
};
