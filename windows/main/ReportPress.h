#pragma once

#include "reports/ReportFrame.h"
#include "windows/main/BusyScope.h"

#include <memory>

// One press of a report, print or export command, shared by the steps it takes in turn on
// and off the user-interface thread. When its last step is done it closes the command's
// connection, then hides the overlay.
struct ReportPress {
    ReportPress(std::unique_ptr<BusyScope> shown, ReportRequest request)
        : busy(std::move(shown)), frame(std::move(request)) {}

    std::unique_ptr<BusyScope> busy;
    ReportFrame frame;
};
