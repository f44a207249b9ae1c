/*
 * Prints the run's current page number as decimal digits.
 */
#include "platform/report/ReportPageNumberLabel.h"

#include "platform/report/ReportRun.h"

QByteArrayView ReportPageNumberLabel::text(const ReportRun& run) {
    utf8_ = QByteArray::number(run.pageNumber);
    return utf8_;
}
