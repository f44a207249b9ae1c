/*
 * Hands preparation and drawing to each control, in the order they were added.
 */
#include "platform/report/ReportSection.h"

void ReportSection::prepare(ReportRun& run) {
    for (const auto& control : controls_) control->prepare(run);
}

// Every control gets the same top.
void ReportSection::draw(ReportRun& run, double top) {
    for (const auto& control : controls_) control->draw(run, top);
}
