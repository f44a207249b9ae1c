// The main window's instance, opening and closing.
#include "windows/main/Window1.h"

#include "app/DataLocation.h"
#include "formbind/connection/TableConnection.h"
#include "formbind/FormBind.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/ui/CustomButton.h"
#include "platform/ui/UiServices.h"
#include "windows/main/DataBackup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>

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

void Window1::Event_Opening() {
    // The table connection owns the database from here on; its first query opens the file.
    FormBind::TableConnection* connection = TrackingConnection();
    connection->Connection = std::make_shared<SQLiteDatabase>(DataLocation::dataFile());
    connection->BindAllControls(this);
    btnPrintReport()->setVisible(false);
    imgFitnessIcon()->setVisible(false);
}

void Window1::Event_Closing() {
    // The settings file is replaced whole or not at all: a failed write keeps the old name.
    QSaveFile settings(DataLocation::settingsFile());
    const QByteArray name = txtName()->text().toUtf8();
    if (!settings.open(QIODevice::WriteOnly) || settings.write(name) != name.size() || !settings.commit())
        ui::services().messageBox(QStringLiteral("Error writing file: ") + settings.errorString());
    QCoreApplication::quit();
}

bool Window1::commandRunning() const { return work_.busy() || (backup_ && backup_->busy()); }

void Window1::closeEvent(QCloseEvent* event) {
    // A command's work still running keeps the window, however the close comes (the window's
    // button, the quit command or its shortcut): a report, print or export drawing or writing,
    // a backup copying or checking its copy. It ends with its own message.
    if (commandRunning()) return event->ignore();
    Event_Closing();
    event->accept();
}
