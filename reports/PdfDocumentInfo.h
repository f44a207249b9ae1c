#pragma once

#include <QString>

// The document information of a PDF file, set through qpdf: Qt's PDF writer sets a
// title but no author.
namespace PdfDocumentInfo {

// Writes a copy of the PDF `source` to `target` with `author` in its information.
// Throws IOException when the source is no readable PDF or the copy cannot be written.
void copyWithAuthor(const QString& source, const QString& target, const QString& author);

}  // namespace PdfDocumentInfo
