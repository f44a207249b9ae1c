#pragma once

#include <QMenuBar>
#include <QPointer>

// The program's menu bar: File with Quit, Edit with the standard editing
// commands acting on the focused control, and an empty Help menu.
class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    // The one menu bar, created on first use.
    static MainMenuBar* instance();

    void Untitled0();  // File
    void Untitled1();  // Edit
    void Untitled2();  // Help

private:
    MainMenuBar();
    QMenu* addTitle(const QString& name, const QString& text);
    QAction* addItem(const QString& menuName, const QString& name, const QString& text,
                     const QKeySequence& shortcut = {});

    static QPointer<MainMenuBar> instance_;
};
