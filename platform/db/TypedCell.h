#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// A cell of a row set's current row as it is held, read without a QVariant: long
// reads learn a cell's type and take its number or its bytes in one call.
struct TypedCell {
    enum class Kind { Null, Integer, Double, Text, Blob };

    Kind kind = Kind::Null;
    qint64 integer = 0;  // Integer
    double number = 0;   // Double
    // Text (UTF-8) and Blob; valid until the next read or move of the row.
    QByteArrayView bytes;
};
