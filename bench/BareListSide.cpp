/*
 * Runs the bare list read in a process of its own and carries its figures back.
 * bareListReadInProcess starts the side with three arguments: the file, the statement, and the
 * bound values as one base64 argument. runBareListSide decodes them, does the read, and tells each
 * figure by name. The caller reads those names back into a BareListRun. The hash is SHA-256 of the
 * joined cell texts, to set beside a list's.
 */
#include "bench/BareListSide.h"

#include "bench/BareListRead.h"
#include "bench/BenchSupport.h"
#include "bench/SideProcess.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

#include <cstdio>
#include <exception>

namespace bench {

namespace {

// The bound values travel as one argument that keeps their types.
QByteArray encodeValues(const QVariantList& values) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << values;
    // Base64 keeps the stream's bytes, which may hold zero bytes, whole as one command-line
    // string.
    return bytes.toBase64();
}

QVariantList decodeValues(const QByteArray& argument) {
    QVariantList values;
    QDataStream stream(QByteArray::fromBase64(argument));
    stream >> values;
    return values;
}

}  // namespace

BareListRun bareListReadInProcess(const QString& file, const QByteArray& sql, const QVariantList& values) {
    const SideProcess side = SideProcess::run(
        kBareListSide, {file, QString::fromUtf8(sql), QString::fromLatin1(encodeValues(values))});
    // Every figure travels as a number, so rows and bytes are turned back into integers here.
    return {side.number("ms"), side.number("cpu"), side.number("first"), qint64(side.number("rows")),
            qint64(side.number("bytes")), side.text("hash")};
}

int runBareListSide(int argc, char** argv) {
    // The file, statement and values are read from argv[3] to argv[5], so six arguments are
    // needed; any other count returns 2 before anything is read.
    if (argc != 6) return 2;
    try {
        double ms = 0;
        // Processor time is taken before the read, so the difference covers the connection, the
        // read and every thread.
        const double cpu = processCpuMs();
        const PackedCells cells =
            bareListReadAlone(QString::fromUtf8(argv[3]), QByteArray(argv[4]), decodeValues(argv[5]), &ms);
        SideProcess::tell("cpu", processCpuMs() - cpu);
        SideProcess::tell("ms", ms);
        SideProcess::tell("first", cells.firstRowMs);
        SideProcess::tell("rows", double(cells.rows));
        SideProcess::tell("bytes", double(cells.textBytes()));
        SideProcess::tell("hash", textHash(cells.joinedText()));
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "the bare list read failed: %s\n", failure.what());
        return 1;
    }
}

QByteArray textHash(const std::vector<char>& packed) {
    return QCryptographicHash::hash(QByteArrayView(packed.data(), qsizetype(packed.size())),
                                    QCryptographicHash::Sha256)
        .toHex();
}

}  // namespace bench
