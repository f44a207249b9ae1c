#pragma once

#include "platform/ui/UiServices.h"

#include <QDateTime>
#include <QQueue>
#include <QStringList>
#include <QVector>
#include <functional>

// A double of the UI-services seam: answers come from scripts, and everything
// shown to the user is recorded in the order it happened.
class RecordingUiServices : public ui::UiServices {
public:
    // What happened, in order: "message: <text>", "beep", "question: <message>", "save: <title>", "browser: <url>",
    // "viewer: <file>", "printer dialog".
    QStringList events;
    QStringList messages;
    int beeps = 0;
    QVector<ui::Question> questions;
    QVector<ui::SaveFileRequest> saveRequests;
    QStringList browsed;  // web pages handed to the browser
    QStringList viewed;  // files handed to the PDF viewer
    int printerDialogs = 0;
    QStringList debugLines;
    QString clipboard;
    // The message boxes, questions and dialogs shown while the user's input was dropped:
    // a user could never answer them.
    QStringList shownWhileInputBlocked;
    // Called with each message box, question and dialog as it is shown, so that a test can look
    // at the window at that moment.
    std::function<void(const QString& event)> whenShown;

    QQueue<ui::Answer> answers;     // empty: Cancel
    QQueue<QString> savePaths;      // empty: the user cancels
    bool browserStarts = true;
    bool viewerStarts = true;
    QQueue<bool> printerAnswers;    // empty: the user cancels
    // When set, the printer dialog in place of the scripted answers: a test shows the real one.
    std::function<bool(QPrinter&)> printerDialog;
    QDateTime clock = QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0));

    void messageBox(const QString& text) override;
    void beep() override;
    ui::Answer ask(const ui::Question& question) override;
    QString saveFile(const ui::SaveFileRequest& request) override;
    bool openWebPage(const QString& url) override;
    bool openInPdfViewer(const QString& file) override;
    bool showPrinterDialog(QPrinter& printer) override;
    void setClipboardText(const QString& text) override { clipboard = text; }
    QDateTime now() override { return clock; }
    void debugLog(const QString& text) override { debugLines << text; }

private:
    // Records a message box, question or dialog that waits for the user's answer.
    void recordModal(const QString& event);
};

// Installs a recording double for the life of a test and puts the old services back;
// the test fails if anything waited for the user's answer while input was dropped.
class ScopedRecordingUi {
public:
    ScopedRecordingUi();
    ~ScopedRecordingUi();
    RecordingUiServices* operator->() { return recorder_; }
    RecordingUiServices& operator*() { return *recorder_; }

private:
    RecordingUiServices* recorder_;
    std::unique_ptr<ui::UiServices> previous_;
};
