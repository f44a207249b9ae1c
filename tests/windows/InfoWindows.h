#pragma once

#include "windows/info/winAbout.h"
#include "windows/info/winLicense.h"
#include "windows/info/winRestoreInstructions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QMouseEvent>
#include <QPlainTextEdit>

// The live top-level windows of one class, after pending deletions have run.
template <typename Window>
QList<Window*> liveWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget)) found << window;
    return found;
}

// Ends every information window, so each test starts with none.
inline void deleteInfoWindows() {
    for (QWidget* window : liveWindows<winAbout>()) delete window;
    for (QWidget* window : liveWindows<winLicense>()) delete window;
    for (QWidget* window : liveWindows<winRestoreInstructions>()) delete window;
}

// A left-button press at a point of the control.
inline void pressMouse(QWidget* control, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control, &press);
}

// The window's flags say it has a title bar and no close, minimise or maximise button.
inline bool asksForNoWindowButtons(const QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    return flags.testFlag(Qt::WindowTitleHint) && flags.testFlag(Qt::CustomizeWindowHint) &&
           !flags.testFlag(Qt::WindowCloseButtonHint) && !flags.testFlag(Qt::WindowMinimizeButtonHint) &&
           !flags.testFlag(Qt::WindowMaximizeButtonHint);
}
