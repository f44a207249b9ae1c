#include "platform/report/ReportLabel.h"

QString ReportLabel::text(const ReportRun&) {
    if (BeforePrinting) BeforePrinting(*this);
    return Text;
}
