// What the report, print and export commands read from the window.
#include "windows/main/Window1.h"

#include "app/DataLocation.h"
#include "platform/ui/RadioButtonGroup.h"
#include "platform/ui/UiServices.h"
#include "reports/ReportFrame.h"

#include <QComboBox>

// Reads the period from the days radio group. The activity and measurement type filter is set only
// for the filtered commands, from the two boxes' current text; otherwise it stays unset.
ReportSelection Window1::reportSelection(bool filtered) const {
    ReportSelection selection;
    selection.daysIndex = rgDays()->SelectedIndex();
    if (filtered) selection.filter = ReportFilter{cmbActivityFilter()->currentText(), cmbMeasureTypeFilter()->currentText()};
    return selection;
}

ReportRequest Window1::reportRequest(bool filtered, const QString& userName) const {
    ReportRequest request;
    // The time is taken when the request is built, so the output uses the moment the command was
    // pressed, not when a dialog or the selection finishes.
    request.now = ui::services().now();
    request.selection = reportSelection(filtered);
    request.userName = userName;
    request.dataFile = DataLocation::dataFile();
    return request;
}
