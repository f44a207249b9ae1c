// The main window's instance, opening and closing.
#include "windows/main/Window1.h"

#include "app/DataLocation.h"
#include "formbind/connection/TableConnection.h"
#include "formbind/controls/EditingButton.h"
#include "formbind/controls/QueryRowsListBox.h"
#include "formbind/controls/SearchField.h"
#include "formbind/FormBind.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"
#include "platform/ReplacingFile.h"
#include "platform/ui/HandlerBoundary.h"
#include "platform/ui/CustomButton.h"
#include "platform/ui/FocusReturn.h"
#include "platform/ui/UiServices.h"
#include "windows/main/DataBackup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <optional>

QPointer<Window1> Window1::instance_;

Window1* Window1::instance() {
    if (!instance_) {
        instance_ = new Window1();
        instance_->show();
    }
    return instance_;
}

Window1::Window1() {
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    FormBind::OpenControls(this);
    Event_Opening();
}

namespace {

// What the user can do about a data file that is no database: the start tells it, and so does every
// later action that finds the file so (DatabaseFileUnreadable).
QString restoreAdvice() {
    return QStringLiteral("If you have a backup, quit Vantrel, copy the backup over this file and start Vantrel "
                          "again; \"Restore Data\" shows the path and copies it. Without a backup, move this file "
                          "elsewhere: Vantrel then starts with an empty data file.");
}

// Why the data file cannot serve as the readings' database, when it cannot.
std::optional<QString> unreadableBecause(const SQLiteDatabase& database, const QString& table) {
    try {
        database.checkHoldsTable(table);
        return std::nullopt;
    } catch (const DatabaseFileUnreadable& e) {
        // The start tells the file and the advice in its own words.
        return e.cause();
    } catch (const DatabaseException& e) {
        return e.Message();
    }
}

}  // namespace

void Window1::Event_Opening() {
    // The table connection owns the database from here on; its first query opens the file.
    FormBind::TableConnection* connection = TrackingConnection();
    DatabaseFileUnreadable::setAdvice(restoreAdvice());
    auto database = std::make_shared<SQLiteDatabase>(DataLocation::dataFile());
    const std::optional<QString> unreadable = unreadableBecause(*database, connection->Table);
    // Nothing may write to a file that is not the readings' database.
    if (unreadable) database->setReadOnly(true);
    connection->Connection = database;
    connection->BindAllControls(this);
    btnPrintReport()->setVisible(false);
    imgFitnessIcon()->setVisible(false);
    if (unreadable) openWithoutData(*unreadable);
}

void Window1::openWithoutData(const QString& cause) {
    // The window offers what needs no data: the name, the restore instructions, About and the licence.
    SearchTracking()->ShowAllRowsByDefault = false;
    for (QWidget* command : std::initializer_list<QWidget*>{
             SearchTracking(), btnRefresh(), SearchResults(), EditingButton1(), btnBackupData(), btnReportToPDF(),
             btnExportToExcel(), btnPrintReport(), btnReportToPDFFilter(), btnPrintReportFilter(),
             btnExportToExcelFilter()})
        command->setEnabled(false);
    // A file standing where the data folder should be was named by the start, which told what to do.
    if (DataLocation::dataFolderTaken()) return;
    const QString message =
        QStringLiteral("Vantrel cannot read its data file:\n\n%1\n\nDatabase Error: %2\n\n%3\n\n"
                       "Until then, the commands that need the data file are turned off.")
            .arg(QDir::toNativeSeparators(DataLocation::dataFile()), cause, restoreAdvice());
    // Told once the window stands, so that the message lies over the window it speaks of.
    QTimer::singleShot(0, this, [message] { ui::atHandlerBoundary([&] { ui::services().messageBox(message); }); });
}

void Window1::showStoredName(const QString& name) {
    storedName_ = name;
    txtName()->setText(name);
}

void Window1::Event_Closing() {
    // A name left as the window started with it is not written back over one that another copy
    // of Vantrel stored meanwhile. The settings file is replaced whole or not at all: a failed
    // write keeps the old name. Qt's QSaveFile would not do: it forgets a write that fails when
    // its buffer goes out at commit, and puts the empty file in place.
    const QString name = txtName()->text();
    if (name != storedName_) {
        try {
            ReplacingFile settings(DataLocation::settingsFile(), QStringLiteral("settings file"),
                                   QStringLiteral("The settings file Vantrel.dta cannot be created in %1: %2."));
            settings.write(name.toUtf8());
            settings.commit();
        } catch (const IOException& e) {
            ui::services().messageBox(QStringLiteral("Error writing file: ") + e.Message());
        }
    }
    QCoreApplication::quit();
}

bool Window1::commandRunning() const {
    return work_.busy() || (backup_ && backup_->busy()) || TrackingConnection()->IsDatabaseWorkRunning();
}

bool Window1::focusNextPrevChild(bool next) {
    QWidget* focused = focusWidget();
    QWidget* list = SearchResults();
    if (focused && focused != list && !canHoldFocus(focused) && canHoldFocus(list)) {
        list->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return QMainWindow::focusNextPrevChild(next);
}

void Window1::closeEvent(QCloseEvent* event) {
    // A command's work still running keeps the window, however the close comes (the window's
    // button, the quit command or its shortcut): a report, print or export drawing or writing,
    // a backup copying or checking its copy, a save or delete waiting for the data file. It ends
    // with its own message.
    if (commandRunning()) return event->ignore();
    // Unsaved changes in the form are asked about, as on every other way of leaving them.
    if (!TrackingConnection()->ConfirmClose()) return event->ignore();
    Event_Closing();
    event->accept();
}
