#pragma once

#include "platform/ui/UiServices.h"

namespace ui {

// The desktop implementation of the seam, over Qt's dialogs and services.
class QtUiServices : public UiServices {
public:
    void messageBox(const QString& text) override;
    void beep() override;
    Answer ask(const Question& question) override;
    QString saveFile(const SaveFileRequest& request) override;
    bool openWebPage(const QString& url) override;
    bool openInPdfViewer(const QString& file) override;
    bool showPrinterDialog(QPrinter& printer) override;
    void setClipboardText(const QString& text) override;
    QDateTime now() override;
    void debugLog(const QString& text) override;

private:
    // Hands `target` to xdg-open, which gives it to the desktop's default application for its kind.
    // Without a desktop it may wait for that application, so it is not waited for: when it finds
    // none it ends with a failure, and `failure` is shown then. False when it cannot be started.
    bool startOpener(const QString& target, const QString& failure);
};

}  // namespace ui
