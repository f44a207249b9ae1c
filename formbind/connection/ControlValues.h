#pragma once

#include "platform/ui/PictureCache.h"

#include <QVariant>

class QWidget;

namespace FormBind {

// What a bound control holds, read the way saving writes it into a column.
struct ControlValue {
    enum Kind { None, Plain, PictureValue };
    Kind kind = None;
    QVariant value;
    Picture picture;
};

// Reads a control's value for its column (radio groups need the column's type
// code); a control of no bound kind, or one that writes nothing, gives None.
ControlValue ReadControlValue(QWidget* control, int columnType);

// A picture fitted into a box of the given size, keeping its proportions; none
// when the picture or the box is empty.
Picture ScaleImageTo(const Picture& picture, int width, int height);

}  // namespace FormBind
