/*
 * Shows where a backed-up data file has to be copied to restore it. The constructor sets up the
 * window, creates a text area and two buttons placed in the 972 by 226 design size, then fills the
 * text from the data file's path. Copy Path puts that path, formed anew, on the clipboard, and OK
 * closes the window.
 */
#include "windows/info/winRestoreInstructions.h"

#include "app/DataLocation.h"
#include "platform/ui/EdgeLocks.h"
#include "platform/ui/UiServices.h"
#include "windows/info/InfoWindowSetup.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// The text area takes the top 194 points; the buttons, 22 high at 197, leave 7 points below them,
// and OK, ending at 965, leaves 7 to the right.
const QSize kDesignSize(972, 226);

// The data file in the system's own form; shown and copied whether it exists or not.
QString dataFileNativePath() { return QDir::toNativeSeparators(DataLocation::dataFile()); }
}  // namespace

winRestoreInstructions::winRestoreInstructions() {
    Layout();
    CreateControls();
    // Last, because it writes into TextArea1_, which stays null until CreateControls has run.
    Event_Opening();
}

void winRestoreInstructions::Layout() {
    InfoWindowSetup::setUp(this, QStringLiteral("Restore Instructions"), kDesignSize, true,
                           InfoWindowSetup::WindowButtons::All);
}

void winRestoreInstructions::CreateControls() {
    auto* locks = new EdgeLocks(this, kDesignSize);
    constexpr auto kCorner = EdgeLocks::Right | EdgeLocks::Bottom;

    TextArea1_ = InfoWindowSetup::addTextArea(this, "TextArea1", 12);
    locks->lock(TextArea1_, {0, 0, 972, 194}, EdgeLocks::Left | EdgeLocks::Top | kCorner);

    btnCopyPath_ = InfoWindowSetup::addButton(this, "btnCopyPath", QStringLiteral("Copy Path"));
    locks->lock(btnCopyPath_, {793, 197, 80, 22}, kCorner);
    connect(btnCopyPath_, &QPushButton::clicked, this, &winRestoreInstructions::btnCopyPath_Pressed);

    btnOk_ = InfoWindowSetup::addButton(this, "btnOk", QStringLiteral("OK"));
    locks->lock(btnOk_, {885, 197, 80, 22}, kCorner);
    connect(btnOk_, &QPushButton::clicked, this, &winRestoreInstructions::btnOk_Pressed);

    // The tab chain runs OK, then the text area, then Copy Path.
    setTabOrder(btnOk_, TextArea1_);
    setTabOrder(TextArea1_, btnCopyPath_);
}

QString winRestoreInstructions::InstructionText(const QString& dataFilePath) {
    return QStringLiteral("When the program is not running, copy your backed up data file to:\r\r") + dataFilePath;
}

void winRestoreInstructions::Event_Opening() { TextArea1_->setPlainText(InstructionText(dataFileNativePath())); }

// The path is formed afresh, so edits in the text area never change what is copied.
void winRestoreInstructions::btnCopyPath_Pressed() { ui::services().setClipboardText(dataFileNativePath()); }

void winRestoreInstructions::btnOk_Pressed() { close(); }
