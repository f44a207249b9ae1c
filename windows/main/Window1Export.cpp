// The two "Export To Excel" commands: the readings of the chosen period, or of the period,
// activity and measurement type, into a workbook at a place the user chooses.
#include "windows/main/Window1.h"

#include "app/DataLocation.h"
#include "app/FileTypeGroup1.h"
#include "app/SaveTarget.h"
#include "platform/Exceptions.h"
#include "platform/db/RowSet.h"
#include "platform/ui/HandlerBoundary.h"
#include "platform/ui/UiServices.h"
#include "reports/ReportDatabase.h"
#include "reports/TrackingWorkbook.h"
#include "windows/main/BusyScope.h"

#include <QLineEdit>

void Window1::btnExportToExcel_Pressed() { exportToExcel(false); }

void Window1::btnExportToExcelFilter_Pressed() { exportToExcel(true); }

void Window1::exportToExcel(bool filtered) {
    BusyScope busy(*this);
    if (editingOrCreating()) {
        ui::services().messageBox(QStringLiteral("An export can not be done while editing or creating a reading"));
        return;
    }
    const ReportQuery query = buildReportQuery(reportSelection(filtered), ui::services().now());

    ui::SaveFileRequest request;
    if (const FileType* excel = FileTypeGroup1::Excel()) request.filter = excel->NameFilter();
    request.suggestedName = QStringLiteral("Vantrel.xlsx");
    request.defaultSuffix = QStringLiteral("xlsx");
    const QString target = SaveTarget::choose(request, QStringLiteral("export"));
    if (target.isEmpty()) return;

    ReportDatabase database(DataLocation::dataFile());
    try {
        database.connect();
    } catch (const DatabaseException&) {
        ui::services().messageBox(QStringLiteral("Could not connect to database"));
        return;
    }
    try {
        TrackingWorkbook workbook(target, txtName()->text());
        const std::unique_ptr<RowSet> readings = database.select(query);
        workbook.addReadings(*readings);
        workbook.save();
    } catch (...) {
        ui::reportCurrentFailure();
        return;
    }
    ui::services().messageBox(QStringLiteral("Export completed successfully"));
}
