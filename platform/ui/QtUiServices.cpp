#include "platform/ui/QtUiServices.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace ui {

namespace {
QWidget* dialogParent() { return QApplication::activeWindow(); }

// Qt's print dialog over CUPS builds its properties page from the queue's defaults rather than
// from the printer it was given, shows the queue's paper there, goes back to that paper when the
// page is cancelled, and leaves the printer in colour whatever its colour buttons say. This keeps
// the printer's own settings wherever the user leaves them.
class PrinterSettingsKeeper : public QObject {
public:
    PrinterSettingsKeeper(QPrintDialog& dialog, QPrinter& printer)
        : dialog_(dialog), printer_(printer), layout_(printer.pageLayout()), chosenPaper_(layout_.pageSize()) {
        QApplication::instance()->installEventFilter(this);
    }

    // After the user accepted the dialog.
    void keepUnchangedSettings() {
        // A properties page the user never saw (Qt builds one when the dialog is accepted, and
        // again after a change of printer) holds the queue's paper, not a choice of the user's.
        if (!shownPaper_ || dialog_.findChild<QComboBox*>(paperComboName()) != shownPaper_) {
            QPageLayout kept = layout_;
            kept.setPageSize(chosenPaper_);
            printer_.setPageLayout(kept);
        }
        if (const auto* grayscale = dialog_.findChild<QRadioButton*>(QStringLiteral("grayscale")))
            printer_.setColorMode(grayscale->isChecked() ? QPrinter::GrayScale : QPrinter::Color);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->parent() == &dialog_) {
            auto* page = qobject_cast<QDialog*>(watched);
            auto* paper = page ? page->findChild<QComboBox*>(paperComboName()) : nullptr;
            if (paper && paper != shownPaper_) {
                shownPaper_ = paper;
                select(chosenPaper_);
                connect(page, &QDialog::finished, this, [this](int result) {
                    if (!shownPaper_) return;
                    if (result == QDialog::Accepted)
                        chosenPaper_ = shownPaper_->currentData().value<QPageSize>();
                    else
                        select(chosenPaper_);
                });
            }
        }
        return false;
    }

private:
    static QString paperComboName() { return QStringLiteral("pageSizeCombo"); }

    // Picks a paper on the properties page, as the user would.
    void select(const QPageSize& paper) const {
        for (int index = 0; index < shownPaper_->count(); ++index) {
            if (shownPaper_->itemData(index).value<QPageSize>().isEquivalentTo(paper)) {
                shownPaper_->setCurrentIndex(index);
                return;
            }
        }
    }

    QPrintDialog& dialog_;
    QPrinter& printer_;
    const QPageLayout layout_;
    QPageSize chosenPaper_;  // the printer's, until the user confirms another on the properties page
    QPointer<QComboBox> shownPaper_;
};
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

bool QtUiServices::openWebPage(const QString& url) {
    // Not QDesktopServices, which counts the opener's start as success and says nothing when it
    // then finds no browser.
    return startOpener(url, QStringLiteral("No web browser could be started to show %1.").arg(url));
}

bool QtUiServices::openInPdfViewer(const QString& file) {
    const QString path = QFileInfo(file).absoluteFilePath();
    return startOpener(path,
                       QStringLiteral("No PDF viewer could be started to show %1.").arg(QDir::toNativeSeparators(path)));
}

bool QtUiServices::startOpener(const QString& target, const QString& failure) {
    auto* opener = new QProcess(QApplication::instance());
    QObject::connect(opener, &QProcess::finished, opener, [this, opener, failure](int exitCode, QProcess::ExitStatus status) {
        opener->deleteLater();
        if (status == QProcess::NormalExit && exitCode == 0) return;
        // Shown of its own accord, it waits for the user as any message the seam shows.
        const AnswerAwaited waits;
        messageBox(failure);
    });
    opener->start(QStringLiteral("xdg-open"), {target});
    if (opener->waitForStarted()) return true;
    opener->deleteLater();
    return false;
}

bool QtUiServices::showPrinterDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer, dialogParent());
    PrinterSettingsKeeper keeper(dialog, printer);
    if (dialog.exec() != QDialog::Accepted) return false;
    keeper.keepUnchangedSettings();
    return true;
}

void QtUiServices::setClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }

QDateTime QtUiServices::now() { return QDateTime::currentDateTime(); }

void QtUiServices::debugLog(const QString& text) { qWarning().noquote() << text; }

std::unique_ptr<UiServices> makeQtServices() { return std::make_unique<QtUiServices>(); }

}  // namespace ui
