#include "platform/ui/QtUiServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace ui {

namespace {
QWidget* dialogParent() { return QApplication::activeWindow(); }
}  // namespace

void QtUiServices::messageBox(const QString& text) {
    QMessageBox box(dialogParent());
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void QtUiServices::beep() { QApplication::beep(); }

Answer QtUiServices::ask(const Question& question) {
    QMessageBox box(dialogParent());
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(question.title);
    box.setText(question.message);
    box.setInformativeText(question.explanation);
    QPushButton* action = box.addButton(question.actionCaption, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(question.cancelCaption, QMessageBox::RejectRole);
    box.setDefaultButton(question.actionIsDefault ? action : cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == action ? Answer::Action : Answer::Cancel;
}

QString QtUiServices::saveFile(const SaveFileRequest& request) {
    QString start = request.initialFolder.isEmpty()
                        ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                        : request.initialFolder;
    if (!QFileInfo(start).isDir()) start = QDir::homePath();
    QFileDialog dialog(dialogParent(), request.title, start, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(request.suggestedName);
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.actionCaption.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.actionCaption);
    if (!request.cancelCaption.isEmpty()) dialog.setLabelText(QFileDialog::Reject, request.cancelCaption);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

bool QtUiServices::openExternally(const QString& fileOrUrl) {
    // Qt hands the address to the desktop's opener with an argument list; no shell is involved.
    const QUrl url = QFileInfo::exists(fileOrUrl) ? QUrl::fromLocalFile(fileOrUrl) : QUrl(fileOrUrl);
    return QDesktopServices::openUrl(url);
}

bool QtUiServices::openInPdfViewer(const QString& file) {
    // xdg-open hands the file to the desktop's default application for PDF documents. Without
    // a desktop it may wait for the viewer, so it is not waited for: when it finds no viewer it
    // ends with a failure, which is then told.
    auto* opener = new QProcess(QApplication::instance());
    const QString path = QFileInfo(file).absoluteFilePath();
    QObject::connect(opener, &QProcess::finished, opener, [this, opener, path](int exitCode, QProcess::ExitStatus status) {
        opener->deleteLater();
        if (status != QProcess::NormalExit || exitCode != 0)
            messageBox(QStringLiteral("No PDF viewer could be started to show %1.").arg(QDir::toNativeSeparators(path)));
    });
    opener->start(QStringLiteral("xdg-open"), {path});
    if (opener->waitForStarted()) return true;
    opener->deleteLater();
    return false;
}

bool QtUiServices::showPrinterDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer, dialogParent());
    return dialog.exec() == QDialog::Accepted;
}

void QtUiServices::setClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }

QDateTime QtUiServices::now() { return QDateTime::currentDateTime(); }

void QtUiServices::debugLog(const QString& text) { qWarning().noquote() << text; }

}  // namespace ui
