/*
 * Routes every service call through one static wrapper that forwards to whichever implementation
 * is currently installed, counting the calls that wait for the user. Callers hold the wrapper, so
 * install can swap the implementation underneath without invalidating their references. The Qt
 * implementation is created lazily on first use.
 */
#include "platform/ui/UiServices.h"

#include <atomic>

namespace ui {

namespace {

std::unique_ptr<UiServices>& current() {
    // Made on the first call only, so nothing is built until a service or install is first used.
    static std::unique_ptr<UiServices> instance = makeQtServices();
    return instance;
}

// Atomic so that waitingForAnswer can be read from other threads while a dialog is open.
std::atomic<int> waiting{0};

// Hands every call to the services installed, counting those that wait for the user.
class Counted : public UiServices {
public:
    void messageBox(const QString& text) override {
        // Holds the count up for exactly the duration of the modal call, including when it throws.
        const AnswerAwaited waits;
        current()->messageBox(text);
    }
    void beep() override { current()->beep(); }
    Answer ask(const Question& question) override {
        const AnswerAwaited waits;
        return current()->ask(question);
    }
    QString saveFile(const SaveFileRequest& request) override {
        const AnswerAwaited waits;
        return current()->saveFile(request);
    }
    bool openWebPage(const QString& url) override { return current()->openWebPage(url); }
    bool openInPdfViewer(const QString& file) override { return current()->openInPdfViewer(file); }
    bool showPrinterDialog(QPrinter& printer) override {
        const AnswerAwaited waits;
        return current()->showPrinterDialog(printer);
    }
    void setClipboardText(const QString& text) override { current()->setClipboardText(text); }
    QDateTime now() override { return current()->now(); }
    void debugLog(const QString& text) override { current()->debugLog(text); }
};

}  // namespace

UiServices& services() {
    static Counted counted;
    return counted;
}

bool waitingForAnswer() { return waiting > 0; }

AnswerAwaited::AnswerAwaited() { ++waiting; }
AnswerAwaited::~AnswerAwaited() { --waiting; }

std::unique_ptr<UiServices> install(std::unique_ptr<UiServices> replacement) {
    // The old services end up in `replacement` and are returned, so a test can install them again.
    std::swap(current(), replacement);
    return replacement;
}

}  // namespace ui
