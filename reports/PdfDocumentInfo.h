#pragma once

#include <QString>

// The document information of a PDF file: Qt's PDF writer sets a title but no author.
namespace PdfDocumentInfo {

// Appends to the PDF file at `path` an update whose information holds what the writer put
// there and `author`: a new information object, a cross-reference table for it and a
// trailer that points to the file's previous table. The pages are neither read nor
// copied, so the time and memory this takes do not grow with them. Every write and the
// close are checked; a failure is an IOException whose message is the cause alone.
void appendAuthor(const QString& path, const QString& author);

}  // namespace PdfDocumentInfo
