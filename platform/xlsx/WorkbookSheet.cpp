#include "platform/xlsx/WorkbookSheet.h"

#include "platform/xlsx/CellFormat.h"
#include "platform/xlsx/XlsxResult.h"

#include <xlsxwriter.h>

#include <cstdio>

namespace {

// "B7": the cell's name as a spreadsheet shows it.
QString cellName(std::uint32_t row, std::uint16_t column) {
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(name, row, column);
    return QString::fromLatin1(name);
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// A control character the format keeps as a code; a tab and a line end stand as they are.
bool storedAsCode(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n'; }

// Whether the "_" at `at` begins what a reader takes for a code: "_x", four hex digits, and
// the "_" that ends a code, or a control character, whose code begins with one.
bool beginsACode(QByteArrayView text, qsizetype at) {
    if (at + 6 > text.size() || text[at + 1] != 'x') return false;
    for (qsizetype digit = at + 2; digit < at + 6; ++digit)
        if (!isHexDigit(text[digit])) return false;
    return at + 6 < text.size() && (text[at + 6] == '_' || storedAsCode(text[at + 6]));
}

// The text as an XLSX text stores it, into `stored`, zero-ended: a control character as
// "_xHHHH_", its UTF-16 code in hex, and a "_" that would begin such a code as "_x005F_".
// libxlsxwriter would end the text at a NUL and keep a typed code as it stands.
void storeText(QByteArrayView text, std::string& stored) {
    stored.clear();
    qsizetype plain = 0;  // the start of the bytes not yet copied
    for (qsizetype at = 0; at < text.size(); ++at) {
        const unsigned char c = text[at];
        if (c >= 0x20 && c != '_') continue;
        if (c == '_' ? !beginsACode(text, at) : !storedAsCode(c)) continue;
        stored.append(text.data() + plain, at - plain);
        char code[8];
        std::snprintf(code, sizeof code, "_x%04X_", c);
        stored += code;
        plain = at + 1;
    }
    stored.append(text.data() + plain, text.size() - plain);
}

// How many characters the UTF-8 text holds: the bytes that begin one.
qsizetype characters(QByteArrayView utf8) {
    qsizetype count = 0;
    for (const char byte : utf8) count += (byte & 0xC0) != 0x80;
    return count;
}

}  // namespace

void WorkbookSheet::setColumnWidth(std::uint16_t column, double width) {
    XlsxResult::check(worksheet_set_column(sheet_, column, column, width, nullptr),
                      QStringLiteral("Setting the width of column %1").arg(column + 1));
}

void WorkbookSheet::writeText(std::uint32_t row, std::uint16_t column, QByteArrayView utf8, const CellFormat& format) {
    lxw_error result = LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED;
    const bool fits = characters(utf8) <= MaxTextLength;
    if (fits) {
        storeText(utf8, stored_);
        result = worksheet_write_string(sheet_, row, column, stored_.c_str(), format.handle());
        if (result == LXW_NO_ERROR) return;
    }
    const QString doing = QStringLiteral("Writing cell ") + cellName(row, column);
    if (result == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        throw TextTooLong(doing + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(result)), fits);
    XlsxResult::check(result, doing);
}
