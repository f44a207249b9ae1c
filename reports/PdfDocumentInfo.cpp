#include "reports/PdfDocumentInfo.h"

#include "platform/Exceptions.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace PdfDocumentInfo {

void copyWithAuthor(const QString& source, const QString& target, const QString& author) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(source.toLocal8Bit().constData());
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        if (!info.isDictionary()) {
            info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(author.toStdString()));
        QPDFWriter writer(pdf, target.toLocal8Bit().constData());
        // The pages are copied as they are: nothing is decoded or compressed again.
        writer.setStreamDataMode(qpdf_s_preserve);
        writer.setObjectStreamMode(qpdf_o_preserve);
        writer.write();
    } catch (const std::exception& e) {
        throw IOException(QString::fromLocal8Bit(e.what()));
    }
}

}  // namespace PdfDocumentInfo
