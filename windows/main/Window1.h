#pragma once

#include <QMainWindow>
#include <QPointer>

class QLineEdit;

// The main window: the readings list and entry form on the left, reporting on
// the right. There is one instance, reached through Window1::instance().
class Window1 : public QMainWindow {
    Q_OBJECT
public:
    // The one main window, created and shown on first use.
    static Window1* instance();

    QLineEdit* txtName() const { return txtName_; }

    void Event_Opening();
    void Event_Closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Window1();
    void Layout();
    void CreateControls();
    void txtName_TextChanged();

    static QPointer<Window1> instance_;

    QWidget* content_ = nullptr;
    QLineEdit* txtName_ = nullptr;
};
