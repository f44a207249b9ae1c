#pragma once

#include "windows/info/SingleClosingWindow.h"

class QPlainTextEdit;
class QPushButton;

// The donationware terms: a text area that fills the window and a green "OK"
// that closes it. There is at most one; it is shown as it is created, and
// closing it ends it, so the next one starts with the terms unedited.
class winLicense : public SingleClosingWindow<winLicense> {
    Q_OBJECT
public:
    QPlainTextEdit* txtLicense() const { return txtLicense_; }
    QPushButton* btnOK() const { return btnOK_; }

private:
    friend class SingleClosingWindow<winLicense>;
    winLicense();
    void Layout();
    void CreateControls();
    void btnOK_Pressed();
    void Event_Opening();

    QPlainTextEdit* txtLicense_ = nullptr;
    QPushButton* btnOK_ = nullptr;
};
