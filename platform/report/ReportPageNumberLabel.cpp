#include "platform/report/ReportPageNumberLabel.h"

#include "platform/report/ReportRun.h"

QString ReportPageNumberLabel::text(const ReportRun& run) { return QString::number(run.pageNumber); }
