#pragma once

#include <QPointer>
#include <QWidget>

class PressableLabel;
class QLabel;
class QPushButton;

// The About box: program name, version, credits, the licence button, a link to
// the maker's site and a donation picture. There is at most one; it is created
// hidden, its "OK" only hides it, and it keeps its texts until the program ends.
class winAbout : public QWidget {
    Q_OBJECT
public:
    // The one About window, created hidden when there is none.
    static winAbout* instance();

    QLabel* lblProgramName() const { return lblProgramName_; }
    QLabel* lblVersionNumber() const { return lblVersionNumber_; }
    QLabel* lblCopywrite() const { return lblCopywrite_; }
    QPushButton* Button1() const { return Button1_; }
    PressableLabel* lblLink() const { return lblLink_; }
    PressableLabel* imgDonate() const { return imgDonate_; }
    QPushButton* btnLicense() const { return btnLicense_; }

protected:
    // A window manager that offers a close button anyway gets the same as "OK".
    void closeEvent(QCloseEvent* event) override;

private:
    winAbout();
    void Layout();
    void CreateControls();
    void Button1_Pressed();
    bool lblLink_MouseDown(int x, int y);
    bool imgDonate_MouseDown(int x, int y);
    void btnLicense_Pressed();
    void Event_Opening();

    static QPointer<winAbout> instance_;

    QLabel* lblProgramName_ = nullptr;
    QLabel* lblVersionNumber_ = nullptr;
    QLabel* lblCopywrite_ = nullptr;
    QPushButton* Button1_ = nullptr;
    PressableLabel* lblLink_ = nullptr;
    PressableLabel* imgDonate_ = nullptr;
    QPushButton* btnLicense_ = nullptr;
};
