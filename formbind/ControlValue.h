#pragma once

#include "platform/ui/PictureCache.h"

#include <QVariant>

namespace FormBind {

// What a bound control holds, read the way saving writes it into a column.
struct ControlValue {
    enum Kind { None, Plain, PictureValue };
    Kind kind = None;
    QVariant value;
    Picture picture;

    static ControlValue plain(const QVariant& value) { return {Plain, value, nullptr}; }
};

}  // namespace FormBind
