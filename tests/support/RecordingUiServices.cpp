#include "tests/support/RecordingUiServices.h"

void RecordingUiServices::messageBox(const QString& text) {
    messages << text;
    events << QStringLiteral("message: ") + text;
}

void RecordingUiServices::beep() {
    ++beeps;
    events << QStringLiteral("beep");
}

ui::Answer RecordingUiServices::ask(const ui::Question& question) {
    questions << question;
    events << QStringLiteral("question: ") + question.message;
    return answers.isEmpty() ? ui::Answer::Cancel : answers.dequeue();
}

QString RecordingUiServices::saveFile(const ui::SaveFileRequest& request) {
    saveRequests << request;
    events << QStringLiteral("save: ") + request.title;
    return savePaths.isEmpty() ? QString() : savePaths.dequeue();
}

bool RecordingUiServices::openExternally(const QString& fileOrUrl) {
    opened << fileOrUrl;
    events << QStringLiteral("open: ") + fileOrUrl;
    return opensSucceed;
}

bool RecordingUiServices::openInPdfViewer(const QString& file) {
    viewed << file;
    events << QStringLiteral("viewer: ") + file;
    return viewerStarts;
}

bool RecordingUiServices::showPrinterDialog(QPrinter&) {
    ++printerDialogs;
    events << QStringLiteral("printer dialog");
    return !printerAnswers.isEmpty() && printerAnswers.dequeue();
}

ScopedRecordingUi::ScopedRecordingUi() {
    auto recorder = std::make_unique<RecordingUiServices>();
    recorder_ = recorder.get();
    previous_ = ui::install(std::move(recorder));
}

ScopedRecordingUi::~ScopedRecordingUi() { ui::install(std::move(previous_)); }
