#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The document information of a PDF file: Qt's PDF writer sets a title but no author.
namespace PdfDocumentInfo {

// An object the update puts in place of the writer's: its number, and its text between
// "obj" and "endobj".
struct ReplacedObject {
    qint64 number = 0;
    QByteArray text;
};

// Appends to the PDF file at `path` an update whose information holds what the writer put
// there and `author`, and that replaces the objects `replaced`: the new objects, a
// cross-reference table for them and a trailer that points to the file's previous table.
// The pages are neither read nor copied, so the time and memory this takes do not grow
// with them. Every write and the close are checked; a failure is an IOException whose
// message is the cause alone.
void appendAuthor(const QString& path, const QString& author, const QList<ReplacedObject>& replaced = {});

}  // namespace PdfDocumentInfo
