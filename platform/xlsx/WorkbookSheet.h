#pragma once

#include "platform/Exceptions.h"

#include <QString>
#include <cstdint>

class CellFormat;
struct lxw_worksheet;

// A worksheet of a workbook: a handle the workbook owns, valid while the workbook is.
// Rows and columns count from 0 (row 0 is the sheet's first row, column 0 is A). The
// workbook streams its rows, so a sheet's cells are written row by row, top to bottom.
class WorkbookSheet {
public:
    // The most rows a sheet holds, and the most characters a text cell holds.
    static constexpr std::uint32_t MaxRows = 1048576;
    static constexpr int MaxTextLength = 32767;

    // A text longer than a cell holds: its writer may name what the text was.
    class TextTooLong : public IOException {
    public:
        using IOException::IOException;
    };

    explicit WorkbookSheet(lxw_worksheet* sheet) : sheet_(sheet) {}

    // Width in characters of the default font. Throws IOException.
    void setColumnWidth(std::uint16_t column, double width);
    // A text cell; an empty text gives a cell with the format and no value. `utf8` is valid
    // UTF-8, ended by a zero byte. Throws IOException naming the cell and the reason,
    // TextTooLong for a text of more than MaxTextLength characters.
    void writeText(std::uint32_t row, std::uint16_t column, const char* utf8, const CellFormat& format);
    void writeText(std::uint32_t row, std::uint16_t column, const QString& text, const CellFormat& format);

private:
    lxw_worksheet* sheet_;
};
