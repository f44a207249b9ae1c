// What the report, print and export commands read from the window.
#include "windows/main/Window1.h"

#include "platform/ui/RadioButtonGroup.h"

#include <QComboBox>

ReportSelection Window1::reportSelection(bool filtered) const {
    ReportSelection selection;
    selection.daysIndex = rgDays()->SelectedIndex();
    if (filtered) selection.filter = ReportFilter{cmbActivityFilter()->currentText(), cmbMeasureTypeFilter()->currentText()};
    return selection;
}
