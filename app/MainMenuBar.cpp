#include "app/MainMenuBar.h"

#include "platform/ui/HandlerBoundary.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>

QPointer<MainMenuBar> MainMenuBar::instance_;

namespace {

// Runs an editing command on the focused control when it knows the command. The
// control's slot is called directly, so its failure stops here.
void editFocused(const char* slot) {
    ui::atHandlerBoundary([slot] {
        if (QWidget* focused = QApplication::focusWidget()) QMetaObject::invokeMethod(focused, slot);
    });
}

// Deleting the selection is a key press on every text control.
void deleteInFocused() {
    if (QWidget* focused = QApplication::focusWidget()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(focused, &press);
    }
}

// The desktop's quit shortcut; some desktops define none, and then Ctrl+Q serves.
QKeySequence quitShortcut() {
    const QKeySequence standard(QKeySequence::Quit);
    return standard.isEmpty() ? QKeySequence(Qt::CTRL | Qt::Key_Q) : standard;
}

}  // namespace

MainMenuBar* MainMenuBar::instance() {
    if (!instance_) instance_ = new MainMenuBar();
    return instance_;
}

MainMenuBar::MainMenuBar() {
    Untitled0();
    Untitled1();
    Untitled2();
}

QMenu* MainMenuBar::addTitle(const QString& name, const QString& text) {
    QMenu* menu = addMenu(text);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction* MainMenuBar::addItem(const QString& menuName, const QString& name, const QString& text,
                              const QKeySequence& shortcut) {
    QMenu* menu = findChild<QMenu*>(menuName, Qt::FindDirectChildrenOnly);
    QAction* item = text == QLatin1String("-") ? menu->addSeparator() : menu->addAction(text);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    return item;
}

void MainMenuBar::Untitled0() {
    addTitle("FileMenu", "&File");
    QAction* quit = addItem("FileMenu", "FileQuit", "&Quit", quitShortcut());
    quit->setMenuRole(QAction::QuitRole);
    // Closing every window runs the main window's closing, which saves the name and quits.
    connect(quit, &QAction::triggered, qApp, &QApplication::closeAllWindows, Qt::QueuedConnection);
}

void MainMenuBar::Untitled1() {
    addTitle("EditMenu", "&Edit");
    connect(addItem("EditMenu", "EditUndo", "&Undo", QKeySequence::Undo), &QAction::triggered, [] { editFocused("undo"); });
    addItem("EditMenu", "EditSeparator1", "-");
    connect(addItem("EditMenu", "EditCut", "Cu&t", QKeySequence::Cut), &QAction::triggered, [] { editFocused("cut"); });
    connect(addItem("EditMenu", "EditCopy", "&Copy", QKeySequence::Copy), &QAction::triggered, [] { editFocused("copy"); });
    connect(addItem("EditMenu", "EditPaste", "&Paste", QKeySequence::Paste), &QAction::triggered, [] { editFocused("paste"); });
    connect(addItem("EditMenu", "EditClear", "&Delete"), &QAction::triggered, deleteInFocused);
    addItem("EditMenu", "EditSeparator2", "-");
    connect(addItem("EditMenu", "EditSelectAll", "Select &All", QKeySequence::SelectAll), &QAction::triggered,
            [] { editFocused("selectAll"); });
}

void MainMenuBar::Untitled2() { addTitle("HelpMenu", "&Help"); }
