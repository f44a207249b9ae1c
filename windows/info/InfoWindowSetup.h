#pragma once

#include <QSize>
#include <QString>

class QPlainTextEdit;
class QPushButton;
class QWidget;

// What the information windows share: a top-level window of a design size
// centred on the main screen, their text areas and push buttons, and bringing
// a window to the front.
namespace InfoWindowSetup {

enum class WindowButtons { None, All };

// Makes `window` a top-level window with its title and content size, between 64 × 64 and
// 32000 × 32000 when it can be resized, centred on the main screen. Without window buttons
// the window manager is asked for a title bar with no close, minimise or maximise button; a
// manager that offers one anyway reaches the window's own close handling, which keeps it sound.
void setUp(QWidget* window, const QString& title, QSize size, bool resizeable, WindowButtons buttons);

// Each control below is made under its name, by which tests find it.
//
// An editable, word-wrapped text area, black on white in the system font of `fontSize` points;
// Tab moves the focus on instead of typing a tab.
QPlainTextEdit* addTextArea(QWidget* window, const char* name, int fontSize);

// A standard push button with a bold caption in the system font of 12 points.
QPushButton* addButton(QWidget* window, const char* name, const QString& caption);

// Shows the window, or brings it to the front when it is shown already.
void showInFront(QWidget* window);

}  // namespace InfoWindowSetup
