/*
 * Reads the classic cross-reference tables of a PDF through a read-only descriptor with pread,
 * loading only the pieces asked for. The constructor checks that the file ends with "startxref",
 * an offset and "%%EOF". It then follows each trailer's /Prev, keeping per section only its
 * subsections' positions and its trailer, newest first. Lookups walk those sections in order and
 * read one 20-byte entry on demand. They check the object's "<number> <generation> obj" header
 * before reading its dictionary or stream.
 */
#include "reports/PdfCrossReference.h"

#include "platform/Exceptions.h"

#include <QFile>
#include <QHash>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entries have a fixed size, so entry k of a subsection lies at entriesOffset + 20k; in
// "0000000015 00000 n\r\n" the offset is bytes 0 to 9, the generation starts at byte 11, and byte
// 17 is 'n' (in use) or 'f' (free).
constexpr qint64 EntrySize = 20;                 // "oooooooooo ggggg n" and a two-byte line end
constexpr qint64 TailSize = 1024;                // holds the last "startxref" and "%%EOF"
// 64 MiB: the read window quadruples from 4096 bytes and gives up once it has grown past this.
constexpr qint64 LongestDictionary = 64 << 20;   // far beyond a page tree of millions of pages
// Bounds the /Prev chain, so tables that point back at each other end in an exception rather than
// a loop.
constexpr int MostSections = 1000;

[[noreturn]] void damaged(const QString& what) {
    throw IOException(QStringLiteral("the written file is damaged (%1)").arg(what));
}

bool isWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool isDelimiter(char c) { return isWhite(c) || std::strchr("()<>[]{}/%", c) != nullptr; }

qsizetype skipWhite(const QByteArray& text, qsizetype at) {
    while (at < text.size() && isWhite(text[at])) ++at;
    return at;
}

// The unsigned number at `at`, or -1; `at` moves past its digits.
qint64 digits(const QByteArray& text, qsizetype& at) {
    qint64 value = -1;
    // No digit is taken once the value has reached 2^50, so value * 10 cannot overflow; e.g. "12a"
    // read at 0 gives 12 and leaves `at` at 2.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && value < (qint64(1) << 50))
        value = (value < 0 ? 0 : value * 10) + (text[at++] - '0');
    return value;
}

// Where the dictionary that starts at `start` ("<<") ends, after its ">>"; -1 when `text` ends first.
qsizetype dictionaryEnd(const QByteArray& text, qsizetype start) {
    // depth counts nested "<<"; the result is the position just after the ">>" that brings it back
    // to 0.
    int depth = 0;
    for (qsizetype at = start; at < text.size();) {
        const char c = text[at];
        if (c == '(') {  // a literal string: balanced parentheses, backslash escapes
            int open = 0;
            for (; at < text.size(); ++at) {
                // A backslash skips the byte after it, so an escaped ")" does not close the
                // string; the loop stops on the closing ")" and the ++at below steps past it.
                if (text[at] == '\\') ++at;
                else if (text[at] == '(') ++open;
                else if (text[at] == ')' && --open == 0) break;
            }
            ++at;
        } else if (c == '<' && at + 1 < text.size() && text[at + 1] == '<') {
            ++depth;
            at += 2;
        } else if (c == '>' && at + 1 < text.size() && text[at + 1] == '>') {
            at += 2;
            if (--depth == 0) return at;
        } else if (c == '<') {  // a hexadecimal string
            while (at < text.size() && text[at] != '>') ++at;
            ++at;
        } else {
            ++at;
        }
    }
    return -1;
}

// Where the value of `key` begins in `dictionary`, or -1.
qsizetype valueOf(const QByteArray& dictionary, const char* key) {
    const qsizetype length = qsizetype(std::strlen(key));
    // A hit counts only when a delimiter follows it, so a search for "/Length" passes over
    // "/Length1"; the first such hit is taken.
    for (qsizetype at = dictionary.indexOf(key); at >= 0; at = dictionary.indexOf(key, at + 1)) {
        if (at + length < dictionary.size() && isDelimiter(dictionary[at + length]))
            return skipWhite(dictionary, at + length);
    }
    return -1;
}

}  // namespace

PdfCrossReference::Descriptor::~Descriptor() {
    if (fd >= 0) ::close(fd);
}

PdfCrossReference::PdfCrossReference(const QString& path) {
    // file_ is a member, so its destructor closes the descriptor when the constructor throws
    // below.
    file_.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (file_.fd < 0 || ::fstat(file_.fd, &status) != 0)
        throw IOException(qt_error_string(errno));
    fileSize_ = status.st_size;

    // Only the last 1024 bytes are read; a smaller file is read whole.
    const qint64 tailStart = qMax<qint64>(0, fileSize_ - TailSize);
    const QByteArray tail = readAt(tailStart, fileSize_ - tailStart);
    // Nothing but line ends may follow the end mark: anything else is the start of an update cut off.
    const qsizetype keyword = tail.lastIndexOf("startxref");
    const qsizetype endMark = keyword < 0 ? -1 : tail.indexOf("%%EOF", keyword);
    if (endMark < 0 || skipWhite(tail, endMark + 5) != tail.size())
        damaged(QStringLiteral("it does not end as a PDF file ends"));
    qsizetype at = skipWhite(tail, keyword + 9);
    qint64 offset = digits(tail, at);
    // The chain ends when "startxref" is followed by no number or a trailer has no /Prev, both
    // giving -1.
    while (offset >= 0) {
        if (sections_.size() == MostSections) damaged(QStringLiteral("its cross-reference tables run in a circle"));
        sections_.append(readSection(offset));
        offset = number(sections_.last().trailer, "/Prev");
    }
    if (sections_.isEmpty()) damaged(QStringLiteral("it names no cross-reference table"));
}

QByteArray PdfCrossReference::readAt(qint64 offset, qint64 length) const {
    // The length is clamped to the bytes left in the file; a read that returns 0 ends early, and
    // the caller gets the shorter array.
    QByteArray bytes(qMax<qint64>(0, qMin(length, fileSize_ - offset)), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(file_.fd, bytes.data() + done, bytes.size() - done, offset + done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw IOException(qt_error_string(errno));
        if (got == 0) break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

PdfCrossReference::Section PdfCrossReference::readSection(qint64 offset) const {
    if (offset < 0 || offset >= fileSize_ || !readAt(offset, 4).startsWith("xref"))
        damaged(QStringLiteral("no cross-reference table at %1").arg(offset));
    Section section;
    section.offset = offset;
    qint64 at = offset + 4;
    for (;;) {
        const QByteArray line = readAt(at, 64);
        qsizetype i = skipWhite(line, 0);
        if (line.mid(i).startsWith("trailer")) {
            at += i + 7;
            break;
        }
        Subsection part;
        part.first = digits(line, i);
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        part.count = digits(line, i);
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i < line.size() && line[i] == '\r') ++i;
        if (i < line.size() && line[i] == '\n') ++i;
        part.entriesOffset = at + i;
        // The entries must lie within the file: first 0 and count 3 at entriesOffset 1000 need a
        // file of at least 1060 bytes.
        if (part.first < 0 || part.count < 0 || part.entriesOffset + part.count * EntrySize > fileSize_)
            damaged(QStringLiteral("a cross-reference table is cut off"));
        section.subsections.append(part);
        at = part.entriesOffset + part.count * EntrySize;
    }
    // The window grows 4096, 16384, 65536 bytes and so on until a whole dictionary fits; a window
    // that has reached the end of the file or grown past LongestDictionary means the trailer is
    // cut off.
    for (qint64 length = 4096;; length *= 4) {
        const QByteArray text = readAt(at, length);
        const qsizetype start = text.indexOf("<<");
        const qsizetype end = start < 0 ? -1 : dictionaryEnd(text, start);
        if (end >= 0) {
            section.trailer = text.mid(start, end - start);
            return section;
        }
        if (at + length >= fileSize_ || length > LongestDictionary) damaged(QStringLiteral("a trailer is cut off"));
    }
}

qint64 PdfCrossReference::number(const QByteArray& dictionary, const char* key) {
    qsizetype at = valueOf(dictionary, key);
    return at < 0 ? -1 : digits(dictionary, at);
}

// Reads "<number> <generation> R"; when anything else follows the key, the result is the default
// Reference, whose isValid() is false.
PdfCrossReference::Reference PdfCrossReference::reference(const QByteArray& dictionary, const char* key) {
    qsizetype at = valueOf(dictionary, key);
    if (at < 0) return {};
    Reference object;
    object.number = digits(dictionary, at);
    at = skipWhite(dictionary, at);
    object.generation = digits(dictionary, at);
    at = skipWhite(dictionary, at);
    if (object.generation < 0 || at >= dictionary.size() || dictionary[at] != 'R') return {};
    return object;
}

// Sections are newest first, so the first subsection that covers the number decides, and a free
// entry there hides older tables' entries; -1 also when the entry cannot be read whole.
qint64 PdfCrossReference::offsetOf(Reference object) const {
    for (const Section& section : sections_) {
        for (const Subsection& part : section.subsections) {
            if (object.number < part.first || object.number >= part.first + part.count) continue;
            const QByteArray entry = readAt(part.entriesOffset + (object.number - part.first) * EntrySize, EntrySize);
            if (entry.size() != EntrySize || entry[17] != 'n') return -1;
            qsizetype at = 0;
            return digits(entry, at);
        }
    }
    return -1;
}

qint64 PdfCrossReference::checkObjectAt(qint64 offset, Reference object) const {
    // 48 bytes hold the "<number> <generation> obj" header; the result is the offset just past
    // "obj".
    const QByteArray head = readAt(offset, 48);
    qsizetype at = 0;
    const qint64 number = digits(head, at);
    at = skipWhite(head, at);
    const qint64 generation = digits(head, at);
    at = skipWhite(head, at);
    if (number != object.number || generation != object.generation || head.mid(at, 3) != "obj")
        damaged(QStringLiteral("object %1 is not where its table says").arg(object.number));
    return offset + at + 3;
}

QByteArray PdfCrossReference::dictionary(Reference object) const {
    const qint64 offset = offsetOf(object);
    if (offset < 0) damaged(QStringLiteral("object %1 is missing").arg(object.number));
    const qint64 start = checkObjectAt(offset, object);
    for (qint64 length = 4096;; length *= 4) {
        const QByteArray text = readAt(start, length);
        const qsizetype open = skipWhite(text, 0);
        if (!text.mid(open).startsWith("<<")) damaged(QStringLiteral("object %1 is no dictionary").arg(object.number));
        const qsizetype end = dictionaryEnd(text, open);
        if (end >= 0) return text.mid(open, end - open);
        if (start + length >= fileSize_ || length > LongestDictionary)
            damaged(QStringLiteral("object %1 is cut off").arg(object.number));
    }
}

void PdfCrossReference::checkEveryObject() const {
    // Entries are read 4096 at a time (81920 bytes), so memory stays bounded however large a
    // subsection is.
    constexpr qint64 EntriesPerRead = 4096;
    for (const Section& section : sections_) {
        for (const Subsection& part : section.subsections) {
            for (qint64 done = 0; done < part.count; done += EntriesPerRead) {
                const qint64 count = qMin(EntriesPerRead, part.count - done);
                const QByteArray entries = readAt(part.entriesOffset + done * EntrySize, count * EntrySize);
                for (qint64 i = 0; i < count; ++i) {
                    const qsizetype start = i * EntrySize;
                    const char kind = entries[start + 17];
                    if (kind == 'f') continue;
                    qsizetype at = start;
                    const qint64 offset = digits(entries, at);
                    // The generation begins at byte 11 of the entry; the object's number is the
                    // subsection's first plus the entry's index.
                    at = start + 11;
                    const qint64 generation = digits(entries, at);
                    if (kind != 'n' || offset < 0 || generation < 0)
                        damaged(QStringLiteral("a cross-reference table has a damaged entry"));
                    checkObjectAt(offset, {part.first + done + i, generation});
                }
            }
        }
    }
}

QList<PdfCrossReference::Reference> PdfCrossReference::objectsFromTheEnd() const {
    // Sections are read newest first, so the contains() check keeps the newest in-use entry for
    // each number.
    QHash<qint64, std::pair<qint64, Reference>> newest;  // number: offset and object
    for (const Section& section : sections_) {
        for (const Subsection& part : section.subsections) {
            const QByteArray entries = readAt(part.entriesOffset, part.count * EntrySize);
            for (qint64 i = 0; i * EntrySize + EntrySize <= entries.size(); ++i) {
                const qsizetype start = i * EntrySize;
                if (entries[start + 17] != 'n' || newest.contains(part.first + i)) continue;
                qsizetype at = start;
                const qint64 offset = digits(entries, at);
                at = start + 11;
                newest.insert(part.first + i, {offset, Reference{part.first + i, digits(entries, at)}});
            }
        }
    }
    QList<std::pair<qint64, Reference>> placed(newest.cbegin(), newest.cend());
    // QHash order is arbitrary; sorting by file offset, largest first, puts the object written
    // last first.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<Reference> objects;
    for (const auto& [offset, object] : placed) objects.append(object);
    return objects;
}

QByteArray PdfCrossReference::streamData(Reference object) const {
    const QByteArray head = dictionary(object);
    const qint64 length = number(head, "/Length");
    const qint64 start = checkObjectAt(offsetOf(object), object);
    // The dictionary is read again with 64 more bytes so that the "stream" keyword after it falls
    // in the same text.
    const QByteArray text = readAt(start, head.size() + 64);
    const qsizetype keyword = text.indexOf("stream", text.indexOf(head) + head.size());
    if (length < 0 || keyword < 0) damaged(QStringLiteral("object %1 is no stream").arg(object.number));
    // 6 is the length of "stream"; a CR, an LF, or CR LF after it belongs to the keyword, not to
    // the data.
    qsizetype data = keyword + 6;
    if (data < text.size() && text[data] == '\r') ++data;
    if (data < text.size() && text[data] == '\n') ++data;
    const QByteArray bytes = readAt(start + data, length);
    if (bytes.size() != length) damaged(QStringLiteral("object %1 is cut off").arg(object.number));
    return bytes;
}
