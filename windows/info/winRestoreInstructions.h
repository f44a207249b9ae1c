#pragma once

#include "windows/info/SingleClosingWindow.h"

class QPlainTextEdit;
class QPushButton;

// Tells where a backup has to be copied to restore it: the data file's full
// path, with a button that puts that path on the clipboard. There is at most
// one; it is shown as it is created, and closing it ends it.
class winRestoreInstructions : public SingleClosingWindow<winRestoreInstructions> {
    Q_OBJECT
public:
    QPlainTextEdit* TextArea1() const { return TextArea1_; }
    QPushButton* btnCopyPath() const { return btnCopyPath_; }
    QPushButton* btnOk() const { return btnOk_; }

    // The instruction, an empty line and the path, the lines parted by single carriage returns.
    static QString InstructionText(const QString& dataFilePath);

private:
    friend class SingleClosingWindow<winRestoreInstructions>;
    winRestoreInstructions();
    void Layout();
    void CreateControls();
    void btnCopyPath_Pressed();
    void btnOk_Pressed();
    void Event_Opening();

    QPlainTextEdit* TextArea1_ = nullptr;
    QPushButton* btnCopyPath_ = nullptr;
    QPushButton* btnOk_ = nullptr;
};
