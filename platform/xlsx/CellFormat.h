#pragma once

struct lxw_format;

// A cell format of a workbook: a handle the workbook owns, valid while the workbook is.
// Everything not set keeps the spreadsheet's default (font, size, colours, alignment).
class CellFormat {
public:
    enum class Border { Thin, Thick };

    explicit CellFormat(lxw_format* format) : format_(format) {}

    void setBold();
    // The same border line on all four sides of the cell.
    void setBorder(Border line);

    lxw_format* handle() const { return format_; }

private:
    lxw_format* format_;
};
