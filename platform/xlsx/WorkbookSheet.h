#pragma once

#include "platform/Exceptions.h"

#include <QByteArrayView>
#include <cstdint>
#include <string>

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
        TextTooLong(const QString& message, bool asStored) : IOException(message), asStored_(asStored) {}
        // The text itself fits; with its control characters stored as codes it does not.
        bool asStored() const { return asStored_; }

    private:
        bool asStored_;
    };

    explicit WorkbookSheet(lxw_worksheet* sheet) : sheet_(sheet) {}

    // Width in characters of the default font. Throws IOException.
    void setColumnWidth(std::uint16_t column, double width);
    // A text cell; an empty text gives a cell with the format and no value. `utf8` is valid
    // UTF-8, whole to its length: a NUL or another control character in it is stored as the
    // format's code for it, and reads back as it was. Throws IOException naming the cell and
    // the reason, TextTooLong for a text of more than MaxTextLength characters.
    void writeText(std::uint32_t row, std::uint16_t column, QByteArrayView utf8, const CellFormat& format);

private:
    lxw_worksheet* sheet_;
    std::string stored_;  // the text as the library takes it: zero-ended, its control characters as codes
};
