#pragma once

#include <QVariant>

// Whether a value holds a number, told by its type: whole numbers of every width and
// sign, and true/false as 1/0, are whole; float and double are fractional.
enum class NumberKind { None, Whole, Fraction };

// Inline: lists and binds ask it of every value they handle.
inline NumberKind numberKindOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return NumberKind::Whole;
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberKind::Fraction;
    default:
        return NumberKind::None;
    }
}
