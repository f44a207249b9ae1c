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
    bool openExternally(const QString& fileOrUrl) override;
    bool openInPdfViewer(const QString& file) override;
    bool showPrinterDialog(QPrinter& printer) override;
    void setClipboardText(const QString& text) override;
    QDateTime now() override;
    void debugLog(const QString& text) override;
};

}  // namespace ui
