#pragma once

#include "reports/PdfDocumentInfo.h"

#include <QList>
#include <QString>

class ReportGlyphLog;

// The maps from glyphs to text of a PDF file that Qt's writer made, which leave out every
// character beyond U+FFFF (emoji among them): a reader finds nothing where they are drawn.
namespace PdfTextMap {

// The maps of the fonts in the file at `path` that drew such characters, completed from the
// log of the drawing, as objects to replace the writer's. A font whose glyphs the log does
// not account for in full keeps its map. Throws IOException whose message is the cause alone.
QList<PdfDocumentInfo::ReplacedObject> completed(const QString& path, const ReportGlyphLog& log);

}  // namespace PdfTextMap
