/*
 * Opens the written file through its cross-reference tables and checks every object, then follows
 * the trailer's /Root to the catalogue and its /Pages to the page tree's root, whose /Count must
 * equal the pages drawn.
 */
#include "reports/PdfFileCheck.h"

#include "platform/Exceptions.h"
#include "reports/PdfCrossReference.h"

namespace PdfFileCheck {

void checkWhole(const QString& path, int pages) {
    const PdfCrossReference file(path);
    file.checkEveryObject();
    const PdfCrossReference::Reference catalog = PdfCrossReference::reference(file.trailer(), "/Root");
    if (!catalog.isValid()) throw IOException(QStringLiteral("the written file is damaged (it has no catalogue)"));
    const PdfCrossReference::Reference tree = PdfCrossReference::reference(file.dictionary(catalog), "/Pages");
    if (!tree.isValid()) throw IOException(QStringLiteral("the written file is damaged (it has no pages)"));
    const qint64 counted = PdfCrossReference::number(file.dictionary(tree), "/Count");
    // A negative /Count is shown as 0 in the message.
    if (counted != pages)
        throw IOException(QStringLiteral("the written file holds %1 pages of the %2 drawn").arg(qMax<qint64>(counted, 0)).arg(pages));
}

}  // namespace PdfFileCheck
