#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

class QPrinter;

// The one seam through which the program talks to the user and the desktop:
// message boxes, beeps, questions, file dialogs, opening files and web pages,
// the clipboard and the clock. The real implementation uses Qt; tests install a
// double that scripts the answers and records what was shown.
namespace ui {

// A modal question with an action button and a cancel button.
struct Question {
    QString title;
    QString message;
    QString explanation;
    QString actionCaption;
    QString cancelCaption;
    bool actionIsDefault = true;
};

enum class Answer { Action, Cancel };

struct SaveFileRequest {
    QString filter;         // a Qt name filter, e.g. "SQLite (*.sqlite)"
    QString suggestedName;  // file name only
    QString title;          // empty: the desktop's own
    QString actionCaption;  // empty: the desktop's own
    QString cancelCaption;  // empty: the desktop's own
    QString initialFolder;  // empty: Documents
    QString defaultSuffix;  // added to a chosen name that has no suffix, e.g. "pdf"
};

class UiServices {
public:
    virtual ~UiServices() = default;

    virtual void messageBox(const QString& text) = 0;
    virtual void beep() = 0;
    virtual Answer ask(const Question& question) = 0;
    // The chosen path, or an empty text when the user cancelled.
    virtual QString saveFile(const SaveFileRequest& request) = 0;
    // Start the desktop's web browser on a web address, or its PDF viewer on a local file, with an
    // argument list and never a shell; false when none could be started. One that was started
    // but finds no browser or viewer to show the page or file is told to the user here.
    virtual bool openWebPage(const QString& url) = 0;
    virtual bool openInPdfViewer(const QString& file) = 0;
    // The printer dialog for `printer`: it shows the printer's settings, and the printer takes the
    // user's choices and keeps every setting the user leaves alone; false when cancelled.
    virtual bool showPrinterDialog(QPrinter& printer) = 0;
    virtual void setClipboardText(const QString& text) = 0;
    virtual QDateTime now() = 0;
    // A line for the system log, not for the user.
    virtual void debugLog(const QString& text) = 0;
};

// The services in use; the Qt implementation until another is installed.
UiServices& services();
// Whether a message box, question or dialog shown through the services waits for the user's answer.
// Whatever comes on its own meanwhile (a held search, a list's first rows) waits or does nothing.
bool waitingForAnswer();

// Counts what waits for the user's answer while it lives: every call of the services that does so,
// and a message an implementation shows of its own accord.
class AnswerAwaited {
public:
    AnswerAwaited();
    ~AnswerAwaited();
    AnswerAwaited(const AnswerAwaited&) = delete;
    AnswerAwaited& operator=(const AnswerAwaited&) = delete;
};
// The Qt implementation, made where it is defined.
std::unique_ptr<UiServices> makeQtServices();

// Installs `replacement` and returns the services it replaces (tests put those back).
std::unique_ptr<UiServices> install(std::unique_ptr<UiServices> replacement);

}  // namespace ui
