#include "windows/main/Window1.h"

#include "app/App.h"
#include "app/DataLocation.h"
#include "app/MainMenuBar.h"
#include "platform/ui/UiServices.h"

#include <QCloseEvent>
#include <QCoreApplication>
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
    Event_Opening();
}

void Window1::Layout() {
    content_ = new QWidget(this);
    content_->setAutoFillBackground(true);
    QPalette palette = content_->palette();
    palette.setColor(QPalette::Window, QColor(0xE9, 0xE9, 0xE9));
    content_->setPalette(palette);
    setCentralWidget(content_);
    setMenuBar(MainMenuBar::instance());
    setWindowTitle(QStringLiteral("Vantrel - By: Tessaly Software"));
    resize(1194, 612);
    setMinimumSize(1254, 646);
}

void Window1::CreateControls() {
    txtName_ = new QLineEdit(content_);
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtName_->setGeometry(855, 232, 327, 22);
    connect(txtName_, &QLineEdit::textChanged, this, &Window1::txtName_TextChanged);
}

void Window1::Event_Opening() {}

void Window1::txtName_TextChanged() { App::instance().myName = txtName_->text(); }

void Window1::Event_Closing() {
    // The settings file is replaced whole or not at all: a failed write keeps the old name.
    QSaveFile settings(DataLocation::settingsFile());
    const QByteArray name = txtName_->text().toUtf8();
    if (!settings.open(QIODevice::WriteOnly) || settings.write(name) != name.size() || !settings.commit())
        ui::services().messageBox(QStringLiteral("Error writing file: ") + settings.errorString());
    QCoreApplication::quit();
}

void Window1::closeEvent(QCloseEvent* event) {
    Event_Closing();
    event->accept();
}
