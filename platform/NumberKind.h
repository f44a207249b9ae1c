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

// Two numbers compared by their own types: whole numbers exactly, real numbers bit for bit
// (0 and -0 alike, NaN as NaN), and a whole number and a real one by the real one's exact
// value, so that no two numbers a double cannot tell apart pass for the same.
bool sameNumber(const QVariant& a, const QVariant& b);
