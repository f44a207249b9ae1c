#pragma once

#include <QString>

// Reads a written PDF file back as a whole before it may take the place of the user's file.
namespace PdfFileCheck {

// Throws IOException, whose message is the cause alone, unless every object of the file
// lies where its cross-reference tables say and its page tree counts `pages` pages. Only
// the tables, the catalogue and the page tree's root are held, so memory stays small
// however long the report is.
void checkWhole(const QString& path, int pages);

}  // namespace PdfFileCheck
