#pragma once

#include <QLocale>
#include <QString>
#include <optional>

namespace FormBind {

// Lays out a number by a display pattern of the number field. "#" is a digit
// shown when significant, "0" a digit always shown, "\" takes the next
// character literally and ";" parts the pattern for positive values from the
// one for negative values. Between the first and the last digit place, the
// locale's decimal separator starts the fraction and its grouping separator
// groups the integer digits; the characters before and after the digit places
// are shown as they are.
//
// `number` is plain: an optional "-", digits, and optionally "." and more
// digits. Its digits are never rounded or dropped, only grouped and padded, so
// the text reads back as the very number it was given. No text comes back when
// the pattern has no digit place to show the number in.
std::optional<QString> FormatNumber(const QString& pattern, const QString& number, const QLocale& locale);

}  // namespace FormBind
