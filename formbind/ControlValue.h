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
    // What a save writes when it spells the value otherwise: a decimal's digits as typed ("0.10"
    // for 0.1). Changes are judged by the value alone, so that a layout is no change.
    QVariant spelled;

    static ControlValue plain(const QVariant& value, const QVariant& spelled = {}) {
        return {Plain, value, nullptr, spelled};
    }
    QVariant written() const { return spelled.isValid() ? spelled : value; }
};

}  // namespace FormBind
