// The window's own commands: refreshing the list, the user's name, the
// backup, the busy overlay, and the state handler of the table connection.
#include "windows/main/Window1.h"

#include "app/App.h"
#include "app/DataLocation.h"
#include "app/FileTypeGroup1.h"
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/NumberField.h"
#include "formbind/controls/SearchField.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiServices.h"
#include "windows/main/DataBackup.h"
#include "windows/main/SaveTarget.h"

#include <QLineEdit>
#include <QPushButton>

bool Window1::editingOrCreating() const { return TrackingConnection()->IsEditingRow(); }

void Window1::btnRefresh_Pressed() {
    if (editingOrCreating()) {
        ui::services().messageBox(QStringLiteral("The list can not be refreshed while editing or creating a record."));
        return;
    }
    // Clearing a search text searches by itself; an empty one is searched here. Either way the
    // list is filled once, with every reading.
    FormBind::SearchField* search = SearchTracking();
    if (search->text().isEmpty())
        search->Search();
    else
        search->setText(QString());
    update();
}

void Window1::txtName_TextChanged() { App::instance().myName = txtName()->text(); }

void Window1::btnBackupData_Pressed() {
    if (editingOrCreating()) {
        ui::services().messageBox(QStringLiteral("A backup can not be done while editing or creating a reading"));
        return;
    }
    ui::SaveFileRequest request;
    request.actionCaption = QStringLiteral("Save");
    request.cancelCaption = QStringLiteral("Cancel");
    request.initialFolder = DataLocation::documentsFolder();
    if (const FileType* sqlite = FileTypeGroup1::SQLite()) request.filter = sqlite->NameFilter();
    request.suggestedName = QStringLiteral("Vantrel.sqlite");
    request.title = QStringLiteral("Save Backup Data");
    const QString target = SaveTarget::choose(request, QStringLiteral("backup"));
    if (target.isEmpty()) return;

    const auto database = std::dynamic_pointer_cast<SQLiteDatabase>(TrackingConnection()->Connection);
    if (!database) throw NilObjectException(QStringLiteral("The data file is not open."));
    const auto finished = [this](const QString& failure) {
        Busy();
        btnBackupData()->setEnabled(true);
        backup_->deleteLater();
        ui::services().messageBox(failure.isEmpty()
                                      ? QStringLiteral("Data is backed up.")
                                      : QStringLiteral("Error: The data could not be backed up. ") + failure);
    };
    try {
        backup_ = new DataBackup(*database, target, finished);
    } catch (...) {
        ui::services().messageBox(QStringLiteral("Error: The data could not be backed up. ") +
                                  failureMessage(std::current_exception()));
        return;
    }
    // The copy goes on from the event loop: the window repaints and shows that it is busy,
    // and, as while a report's work runs, the user's input goes nowhere until it ends.
    backup_->setParent(this);
    btnBackupData()->setEnabled(false);
    Busy();
}

void Window1::TrackingConnection_ControlsStateChanged(bool) { numAmount()->setVisible(true); }

void Window1::TrackingConnection_DatabaseWaitChanged(bool waiting) {
    Busy();
    // On the screen at once: the save goes on waiting right after this.
    if (waiting) CanvasWorking()->repaint();
}

void Window1::Busy() {
    Canvas* overlay = CanvasWorking();
    overlay->setHidden(!overlay->isHidden());
}
