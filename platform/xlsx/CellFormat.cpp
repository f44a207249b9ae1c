/*
 * Sets bold and a thin or thick four-sided border on the wrapped libxlsxwriter format.
 */
#include "platform/xlsx/CellFormat.h"

#include <xlsxwriter.h>

void CellFormat::setBold() { format_set_bold(format_); }

void CellFormat::setBorder(Border line) {
    format_set_border(format_, line == Border::Thick ? LXW_BORDER_THICK : LXW_BORDER_THIN);
}
