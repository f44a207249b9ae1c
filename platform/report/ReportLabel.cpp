/*
 * Gives the label's text as UTF-8, after BeforePrinting may change it.
 */
#include "platform/report/ReportLabel.h"

QByteArrayView ReportLabel::text(const ReportRun&) {
    if (BeforePrinting) BeforePrinting(*this);
    utf8_ = Text.toUtf8();
    return utf8_;
}
