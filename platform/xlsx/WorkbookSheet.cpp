#include "platform/xlsx/WorkbookSheet.h"

#include "platform/xlsx/CellFormat.h"
#include "platform/xlsx/XlsxResult.h"

#include <xlsxwriter.h>

namespace {

// "B7": the cell's name as a spreadsheet shows it.
QString cellName(std::uint32_t row, std::uint16_t column) {
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(name, row, column);
    return QString::fromLatin1(name);
}

}  // namespace

void WorkbookSheet::setColumnWidth(std::uint16_t column, double width) {
    XlsxResult::check(worksheet_set_column(sheet_, column, column, width, nullptr),
                      QStringLiteral("Setting the width of column %1").arg(column + 1));
}

void WorkbookSheet::writeText(std::uint32_t row, std::uint16_t column, const char* utf8, const CellFormat& format) {
    const lxw_error result = worksheet_write_string(sheet_, row, column, utf8, format.handle());
    if (result == LXW_NO_ERROR) return;
    const QString doing = QStringLiteral("Writing cell ") + cellName(row, column);
    if (result == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        throw TextTooLong(doing + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(result)));
    XlsxResult::check(result, doing);
}

void WorkbookSheet::writeText(std::uint32_t row, std::uint16_t column, const QString& text, const CellFormat& format) {
    writeText(row, column, text.toUtf8().constData(), format);
}
