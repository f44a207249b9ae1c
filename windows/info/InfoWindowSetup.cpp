/*
 * Builds what the information windows share: setUp turns a widget into a centred top-level window
 * of a given size, addTextArea and addButton create named child controls owned by that window, and
 * showInFront brings a window forward.
 */
#include "windows/info/InfoWindowSetup.h"

#include "windows/ControlLook.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace InfoWindowSetup {

void setUp(QWidget* window, const QString& title, QSize size, bool resizeable, WindowButtons buttons) {
    Qt::WindowFlags flags = Qt::Window;
    if (buttons == WindowButtons::None) flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // The flags are set before the window is shown, because changing them on a shown widget hides
    // it again.
    window->setWindowFlags(flags);
    window->setWindowTitle(title);
    if (resizeable) {
        window->setMinimumSize(64, 64);
        window->setMaximumSize(32000, 32000);
        // The bounds are set before the resize so that the design size is kept within them.
        window->resize(size);
    } else {
        // A fixed size sets the minimum and the maximum to the design size.
        window->setFixedSize(size);
    }
    // The window is centred on the screen's available area, which leaves out task bars; with no
    // primary screen it keeps its place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

QPlainTextEdit* addTextArea(QWidget* window, const char* name, int fontSize) {
    auto* area = new QPlainTextEdit(window);
    area->setObjectName(QLatin1String(name));
    ControlLook::setColor(area, QPalette::Base, Qt::white);
    ControlLook::setColor(area, QPalette::Text, Qt::black);
    area->setFont(ControlLook::systemFont(fontSize, false));
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setTabChangesFocus(true);
    return area;
}

QPushButton* addButton(QWidget* window, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, window);
    button->setObjectName(QLatin1String(name));
    button->setFont(ControlLook::systemFont(12, true));
    // With auto-default off, Return does not press whichever button has focus.
    button->setAutoDefault(false);
    return button;
}

void showInFront(QWidget* window) {
    // Only the minimised bit is cleared, so a maximised window stays maximised when brought
    // forward.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace InfoWindowSetup
