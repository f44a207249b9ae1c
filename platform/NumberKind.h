#pragma once

#include <QVariant>

// Whether a value holds a number, told by its type: whole numbers of every width and
// sign, and true/false as 1/0, are whole; float and double are fractional.
enum class NumberKind { None, Whole, Fraction };

NumberKind numberKindOf(const QVariant& value);
