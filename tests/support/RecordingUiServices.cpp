/*
 * Records each call the program makes to the UI services in public lists and answers it from
 * queues the test fills, falling back to a cancel or refusal once a queue is empty. Calls that
 * wait for an answer go through recordModal, which also probes whether a key press would reach a
 * receiver at that moment. ScopedRecordingUi swaps the recorder in for a test and, when it ends,
 * fails on anything shown while input was dropped and puts the old services back.
 */
#include "tests/support/RecordingUiServices.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Tells whether a key press sent now reaches its receiver: the application's event
// filters drop it while input is blocked.
class InputProbe : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress) reached = true;
        return QObject::event(event);
    }
    bool reached = false;
};

// With no application object there are no event filters to drop input, so input counts as reaching
// its receiver.
bool inputReachesItsReceiver() {
    if (!QCoreApplication::instance()) return true;
    InputProbe probe;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(&probe, &press);
    return probe.reached;
}

}  // namespace

void RecordingUiServices::recordModal(const QString& event) {
    events << event;
    if (!inputReachesItsReceiver()) shownWhileInputBlocked << event;
    // Called after the recording, so the callback already finds this event at the end of events.
    if (whenShown) whenShown(event);
}

void RecordingUiServices::messageBox(const QString& text) {
    messages << text;
    recordModal(QStringLiteral("message: ") + text);
}

void RecordingUiServices::beep() {
    ++beeps;
    events << QStringLiteral("beep");
}

ui::Answer RecordingUiServices::ask(const ui::Question& question) {
    questions << question;
    recordModal(QStringLiteral("question: ") + question.message);
    return answers.isEmpty() ? ui::Answer::Cancel : answers.dequeue();
}

QString RecordingUiServices::saveFile(const ui::SaveFileRequest& request) {
    saveRequests << request;
    recordModal(QStringLiteral("save: ") + request.title);
    return savePaths.isEmpty() ? QString() : savePaths.dequeue();
}

bool RecordingUiServices::openWebPage(const QString& url) {
    browsed << url;
    events << QStringLiteral("browser: ") + url;
    return browserStarts;
}

bool RecordingUiServices::openInPdfViewer(const QString& file) {
    viewed << file;
    events << QStringLiteral("viewer: ") + file;
    return viewerStarts;
}

bool RecordingUiServices::showPrinterDialog(QPrinter& printer) {
    ++printerDialogs;
    recordModal(QStringLiteral("printer dialog"));
    if (printerDialog) return printerDialog(printer);
    // A set printerDialog wins over printerAnswers, which are then left untouched.
    return !printerAnswers.isEmpty() && printerAnswers.dequeue();
}

ScopedRecordingUi::ScopedRecordingUi() {
    auto recorder = std::make_unique<RecordingUiServices>();
    recorder_ = recorder.get();
    previous_ = ui::install(std::move(recorder));
}

ScopedRecordingUi::~ScopedRecordingUi() {
    EXPECT_EQ(recorder_->shownWhileInputBlocked, QStringList()) << "shown while the user's input was dropped";
    ui::install(std::move(previous_));
}
