#include "reports/PdfDocumentInfo.h"

#include "platform/CheckedFileDevice.h"
#include "platform/Exceptions.h"
#include "reports/PdfCrossReference.h"

namespace PdfDocumentInfo {

namespace {

// A text string as UTF-16 with its byte order mark, in hexadecimal: no character needs escaping.
QByteArray textString(const QString& text) {
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

QByteArray referenceText(PdfCrossReference::Reference object) {
    return QByteArray::number(object.number) + ' ' + QByteArray::number(object.generation) + " R";
}

// The update appended to the file: the information object, its table and the trailer.
QByteArray updateFor(const PdfCrossReference& file, const QString& author, const QList<ReplacedObject>& replaced) {
    const QByteArray& trailer = file.trailer();
    const qint64 size = PdfCrossReference::number(trailer, "/Size");
    const PdfCrossReference::Reference root = PdfCrossReference::reference(trailer, "/Root");
    if (size <= 0 || !root.isValid())
        throw IOException(QStringLiteral("the written file is damaged (its trailer names no pages)"));

    // What the writer put in the information (the title among it) stays as it wrote it.
    const PdfCrossReference::Reference oldInfo = PdfCrossReference::reference(trailer, "/Info");
    QByteArray entries = oldInfo.isValid() ? file.dictionary(oldInfo) : QByteArray("<<>>");
    entries.chop(2);
    const QByteArray info = entries + "\n/Author " + textString(author) + "\n>>";

    // Each new object starts on a line of its own; the table has one entry for each.
    QByteArray update;
    QByteArray table = "xref\n";
    const auto add = [&](qint64 number, const QByteArray& text) {
        update += '\n';
        table += QByteArray::number(number) + " 1\n" +
                 QByteArray::number(file.fileSize() + update.size()).rightJustified(10, '0') + " 00000 n \n";
        update += QByteArray::number(number) + " 0 obj\n" + text + "\nendobj\n";
    };
    for (const ReplacedObject& object : replaced) add(object.number, object.text);
    add(size, info);
    const qint64 tableOffset = file.fileSize() + update.size();
    update += table;
    update += "trailer\n<<\n/Size " + QByteArray::number(size + 1) + "\n/Root " + referenceText(root) + "\n/Info " +
              QByteArray::number(size) + " 0 R\n/Prev " + QByteArray::number(file.newestTableOffset()) + '\n';
    // A file's identifier stays the same in every update.
    const qsizetype id = trailer.indexOf("/ID");
    const qsizetype idEnd = id < 0 ? -1 : trailer.indexOf(']', id);
    if (idEnd >= 0) update += trailer.mid(id, idEnd + 1 - id) + '\n';
    update += ">>\nstartxref\n" + QByteArray::number(tableOffset) + "\n%%EOF\n";
    return update;
}

}  // namespace

void appendAuthor(const QString& path, const QString& author, const QList<ReplacedObject>& replaced) {
    QByteArray update;
    {
        const PdfCrossReference file(path);
        update = updateFor(file, author, replaced);
    }
    CheckedFileDevice file(path, CheckedFileDevice::Start::AtEnd);
    file.write(update);
    file.finish();
}

}  // namespace PdfDocumentInfo
