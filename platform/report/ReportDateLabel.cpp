/*
 * Formats the run's date in the locale's short form, as UTF-8.
 */
#include "platform/report/ReportDateLabel.h"

#include "platform/report/ReportRun.h"

#include <QLocale>

QByteArrayView ReportDateLabel::text(const ReportRun& run) {
    utf8_ = QLocale().toString(run.date, QLocale::ShortFormat).toUtf8();
    return utf8_;
}
