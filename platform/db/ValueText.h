#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// How stored values read as text, numbers and dates, the same for every
// database class. NULL reads as empty text, 0 and an invalid date. A number
// that is not finite reads as a word ("Infinity", "-Infinity", "NaN"), which
// PostgreSQL also takes back as that number.
namespace ValueText {

QString toText(const QVariant& value);
// The text toText gives a number, as Latin-1 bytes written to `out`; returns its length.
// Written without a QString: long lists turn every amount they show into text.
qsizetype numberText(double number, char (&out)[32]);
qint64 toInteger(const QVariant& value);
double toDouble(const QVariant& value);
// SQL date-time text ("yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd" or ISO 8601) as the wall-clock time it
// says, held as UTC (text with its own zone or offset keeps it); invalid for no date and time.
// A fraction of a second finer than milliseconds is cut, never rounded into the next second.
QDateTime toDateTime(const QVariant& value);
// The digits of a date and time's fraction of a second as the value spells them ("25" of
// "2026-01-05 07:30:15.25", "123456" of a time in microseconds); empty for whole seconds.
QString secondFraction(const QVariant& value);
// A number in plain digits with "." for its fraction and no exponent: the shortest text
// that reads back as exactly the same number ("12.75", "-3", never "-0").
// Not finite: the word toText gives.
QString plainNumber(double number);
// A single-precision number as the double that its shortest text names: 0.1f as 0.1, so that
// it reads and shows as the number stored rather than as 0.10000000149011612.
double singlePrecisionValue(float number);
// A decimal as a server gives it ("15.50", "0.12345678901234567891", "NaN"): a double when
// one holds exactly that number, the text itself otherwise, so that no digit is lost.
QVariant decimalValue(QByteArrayView text);
// The SQL date-time text of a moment, "yyyy-MM-dd HH:mm:ss".
QString sqlDateTime(const QDateTime& moment);

}  // namespace ValueText
