#include "windows/ControlLook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace ControlLook {

QFont systemFont(int size, bool bold) {
    QFont font = QApplication::font();
    // The layout's sizes are points of a 72-per-inch screen, one to a pixel.
    if (size > 0) font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

QFont fitted(const QFont& font, const QString& text, int width) {
    // A few points are kept free: a narrowed font's glyphs round up.
    const int room = width - 4;
    const int needed = QFontMetrics(font).horizontalAdvance(text);
    if (needed <= room || needed == 0) return font;
    QFont narrowed = font;
    narrowed.setStretch(std::max(int(QFont::ExtraCondensed), 100 * room / needed));
    return narrowed;
}

void setColor(QWidget* control, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = control->palette();
    palette.setColor(role, color);
    control->setPalette(palette);
}

}  // namespace ControlLook
