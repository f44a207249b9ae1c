#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

// How the windows' controls are dressed: the system font in a size given
// in points (0 for the platform's size), and single colours for one role.
namespace ControlLook {

QFont systemFont(int size, bool bold);
// The font, narrowed as far as needed for the text to fit the width on one line: the layout
// was made for a narrower system font than some desktops have.
QFont fitted(const QFont& font, const QString& text, int width);
// The same colour in the active, inactive and disabled states.
void setColor(QWidget* control, QPalette::ColorRole role, const QColor& color);

}  // namespace ControlLook
