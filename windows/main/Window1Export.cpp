// The two "Export To Excel" commands: the readings of the chosen period, or of the period,
// activity and measurement type, into a workbook at a place the user chooses.
#include "windows/main/Window1.h"

#include "app/FileTypeGroup1.h"
#include "platform/ui/UiServices.h"
#include "windows/main/ReportPress.h"
#include "windows/main/SaveTarget.h"

#include <QLineEdit>

void Window1::btnExportToExcel_Pressed() { exportToExcel(false); }

void Window1::btnExportToExcelFilter_Pressed() { exportToExcel(true); }

void Window1::exportToExcel(bool filtered) {
    auto busy = std::make_unique<BusyScope>(*this);
    if (editingOrCreating()) {
        ui::services().messageBox(QStringLiteral("An export can not be done while editing or creating a reading"));
        return;
    }
    // Today and the query are taken before the save dialog; nothing is connected before a target is chosen.
    auto press = std::make_shared<ReportPress>(std::move(busy), reportRequest(filtered, txtName()->text()));

    const QString target =
        SaveTarget::choose(FileTypeGroup1::Excel(), QStringLiteral("Vantrel.xlsx"), QStringLiteral("export"));
    if (target.isEmpty()) return;

    work_.run([press, target] { return press->frame.exportWorkbook(target); },
              [press](const std::optional<QString>& stop) {
                  ui::services().messageBox(stop.value_or(QStringLiteral("Export completed successfully")));
              });
}
