#pragma once

#include <QByteArrayView>
#include <QVariant>
#include <vector>

// The packing of a row's cells: for each column a length (varint) and its UTF-8 bytes.
namespace PackedText {

// The most bytes a length takes.
constexpr size_t kMostLengthBytes = 10;

// Writes `length` at `out`; answers where its bytes end.
inline char* putLength(char* out, quint64 length) {
    while (length >= 0x80) {
        *out++ = char((length & 0x7f) | 0x80);
        length >>= 7;
    }
    *out++ = char(length);
    return out;
}

inline void put(std::vector<char>& out, QByteArrayView utf8) {
    char length[kMostLengthBytes];
    out.insert(out.end(), length, putLength(length, quint64(utf8.size())));
    out.insert(out.end(), utf8.data(), utf8.data() + utf8.size());
}

inline quint64 getLength(const char*& in) {
    quint64 length = 0;
    int shift = 0;
    unsigned char byte;
    do {
        byte = static_cast<unsigned char>(*in++);
        length |= quint64(byte & 0x7f) << shift;
        shift += 7;
    } while (byte & 0x80);
    return length;
}

// Where the cell `column` of the row packed at `row` begins: its length, then its bytes.
inline const char* cellPlace(const char* row, int column) {
    for (int skipped = 0; skipped < column; ++skipped) row += getLength(row);
    return row;
}

// The cell `column` of the row packed at `row`.
inline QByteArrayView cell(const char* row, int column) {
    const char* place = cellPlace(row, column);
    const quint64 length = getLength(place);
    return QByteArrayView(place, qsizetype(length));
}

// The bytes of a row of `columns` cells packed at `row`.
inline size_t rowBytes(const char* row, int columns) {
    const char* in = row;
    for (int column = 0; column < columns; ++column) in += getLength(in);
    return size_t(in - row);
}

// Tags kept as integer keys: only the types qint64 holds without change. A bool or a
// quint64 is kept as it is, so it comes back with its own type and value.
inline bool isIntegerTag(const QVariant& tag) {
    switch (tag.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return true;
    default:
        return false;
    }
}

}  // namespace PackedText
