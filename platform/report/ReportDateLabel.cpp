#include "platform/report/ReportDateLabel.h"

#include "platform/report/ReportRun.h"

#include <QLocale>

QString ReportDateLabel::text(const ReportRun& run) { return QLocale().toString(run.date, QLocale::ShortFormat); }
