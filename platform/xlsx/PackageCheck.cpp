/*
 * Checks that a written xlsx package is complete by reading its ZIP end record and central
 * directory, then returns the unpacked size of each expected worksheet part. Any mismatch throws
 * IOException naming the file as `shownAs`, or as the path when that is empty.
 */
#include "platform/xlsx/PackageCheck.h"

#include "platform/Exceptions.h"

#include <QFile>
#include <QtEndian>

namespace PackageCheck {

namespace {

// The end record is read only at exactly this distance from the end, so a package with an archive
// comment fails the check.
constexpr int EndRecordSize = 22;    // the end-of-central-directory record, without a comment
constexpr int EntryHeaderSize = 46;  // a central-directory entry before its name

[[noreturn]] void incomplete(const QString& path, const QString& what) {
    throw IOException(QStringLiteral("The workbook ") + path + QStringLiteral(" was not written whole (") + what +
                      QStringLiteral("); the disk may be full."));
}

// Both readers assume the bytes at offset exist; callers check sizes before calling.
quint32 at32(const QByteArray& bytes, qsizetype offset) { return qFromLittleEndian<quint32>(bytes.constData() + offset); }
quint16 at16(const QByteArray& bytes, qsizetype offset) { return qFromLittleEndian<quint16>(bytes.constData() + offset); }

}  // namespace

QList<qint64> sheetPartSizes(const QString& path, int sheets, const QString& shownAs) {
    const QString shown = shownAs.isEmpty() ? path : shownAs;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) incomplete(shown, file.errorString());
    const qint64 size = file.size();
    if (size < EndRecordSize || !file.seek(size - EndRecordSize)) incomplete(shown, QStringLiteral("too short"));
    const QByteArray end = file.read(EndRecordSize);
    if (end.size() != EndRecordSize || at32(end, 0) != 0x06054b50) incomplete(shown, QStringLiteral("no end record"));
    const quint32 directorySize = at32(end, 12);
    const quint32 directoryOffset = at32(end, 16);
    // The directory must end exactly where the end record starts. For example, an offset of 1000
    // with a size of 300 requires a file of 1322 bytes, and any trailing or missing bytes fail.
    if (qint64(directoryOffset) + directorySize + EndRecordSize != size || !file.seek(directoryOffset))
        incomplete(shown, QStringLiteral("the directory does not fit the file"));
    const QByteArray directory = file.read(directorySize);
    if (directory.size() != qsizetype(directorySize)) incomplete(shown, QStringLiteral("the directory is cut off"));

    // -1 marks a sheet not yet found. If a name repeats, the later entry's size wins.
    QList<qint64> found(sheets, -1);
    // The walk stops once fewer than a full entry header's bytes remain.
    for (qsizetype at = 0; at + EntryHeaderSize <= directory.size();) {
        if (at32(directory, at) != 0x02014b50) incomplete(shown, QStringLiteral("a damaged directory entry"));
        // Per the ZIP central directory layout: the uncompressed size is at offset 24, and the
        // name length at offset 28.
        const quint32 unpacked = at32(directory, at + 24);
        const quint16 nameLength = at16(directory, at + 28);
        const QByteArray name = directory.mid(at + EntryHeaderSize, nameLength);
        for (int sheet = 0; sheet < sheets; ++sheet)
            if (name == "xl/worksheets/sheet" + QByteArray::number(sheet + 1) + ".xml") found[sheet] = unpacked;
        // Steps past the header, the name, and the extra-field and comment lengths read at offsets
        // 30 and 32.
        at += EntryHeaderSize + nameLength + at16(directory, at + 30) + at16(directory, at + 32);
    }
    for (int sheet = 0; sheet < sheets; ++sheet)
        if (found[sheet] < 0) incomplete(shown, QStringLiteral("worksheet %1 is missing").arg(sheet + 1));
    return found;
}

}  // namespace PackageCheck
