/*
 * Keeps the program's file types in file-scope unique_ptrs, plus a list of plain pointers to them
 * in creation order. Initialize fills both, and the accessors answer null until it has run.
 * NameFilter turns the semicolon-separated extensions into a Qt dialog filter.
 */
#include "app/FileTypeGroup1.h"

#include <memory>

QString FileType::NameFilter() const {
    QStringList patterns;
    // Empty pieces are skipped and each is trimmed, so " .a; .b;" gives "*.a *.b".
    for (const QString& extension : Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << QStringLiteral("*") + extension.trimmed();
    return Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

namespace FileTypeGroup1 {

namespace {
std::unique_ptr<FileType> pSQLite, pExcel, pMyPDF;
std::vector<const FileType*> pAllFileTypes;

const FileType* make(std::unique_ptr<FileType>& holder, FileType type) {
    holder = std::make_unique<FileType>(std::move(type));
    pAllFileTypes.push_back(holder.get());
    return holder.get();
}
}  // namespace

void Initialize() {
    // Clearing first lets a repeated call rebuild the list without duplicates, as make replaces
    // each held object.
    pAllFileTypes.clear();
    make(pSQLite, {.Name = "SQLite", .Extensions = ".sqlite", .Imported = true});
    make(pExcel, {.Name = "ms-excel/xlsx", .Extensions = ".xlsx", .MacType = "XLSX", .Imported = true});
    make(pMyPDF, {.Name = "PDF", .Extensions = ".pdf", .MacType = "PDF ", .UTI = "com.adobe.pdf", .Imported = true});
}

const FileType* SQLite() { return pSQLite.get(); }
const FileType* Excel() { return pExcel.get(); }
const FileType* MyPDF() { return pMyPDF.get(); }
const std::vector<const FileType*>& AllFileTypes() { return pAllFileTypes; }

}  // namespace FileTypeGroup1
