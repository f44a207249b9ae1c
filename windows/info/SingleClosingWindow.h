#pragma once

#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

// A window class with at most one instance: shown as it is created, and ended
// when it closes, so the next request builds it afresh.
template <typename Window>
class SingleClosingWindow : public QWidget {
public:
    // The one instance, created and shown when there is none.
    static Window* instance() {
        if (!slot()) {
            slot() = new Window();
            slot()->show();
        }
        return slot();
    }

protected:
    SingleClosingWindow() { setAttribute(Qt::WA_DeleteOnClose); }

    void closeEvent(QCloseEvent* event) override {
        // A closed window is no longer the instance, even before it is deleted.
        if (slot() == static_cast<Window*>(this)) slot() = nullptr;
        event->accept();
    }

private:
    static QPointer<Window>& slot() {
        static QPointer<Window> window;
        return window;
    }
};
