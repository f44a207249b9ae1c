#include "platform/xlsx/Workbook.h"

#include "platform/Exceptions.h"
#include "platform/xlsx/PackageCheck.h"
#include "platform/xlsx/XlsxResult.h"

#include <QDir>

#include <cerrno>
#include <cstdio>

#include <xlsxwriter.h>

Workbook::Workbook(const QString& path, const QString& shownAs)
    : path_(path), shownAs_(QDir::toNativeSeparators(shownAs.isEmpty() ? path : shownAs)) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    workbook_ = XlsxResult::require(workbook_new_opt(path.toUtf8().constData(), &options),
                                    QStringLiteral("Starting the workbook ") + shownAs_, QStringLiteral("out of memory"));
}

Workbook::~Workbook() {
    if (workbook_) lxw_workbook_free(workbook_);
}

lxw_workbook* Workbook::open() const {
    if (!workbook_) throw NilObjectException(QStringLiteral("The workbook ") + shownAs_ + QStringLiteral(" is closed."));
    return workbook_;
}

WorkbookSheet Workbook::addWorksheet(const QString& name) {
    lxw_workbook* workbook = open();
    const QByteArray utf8 = name.toUtf8();
    const QString doing = QStringLiteral("Adding the worksheet ") + name;
    XlsxResult::check(workbook_validate_sheet_name(workbook, utf8.constData()), doing);
    lxw_worksheet* sheet = XlsxResult::require(workbook_add_worksheet(workbook, utf8.constData()), doing,
                                               QStringLiteral("no temporary file could be made for its rows"));
    sheets_.push_back(sheet);
    return WorkbookSheet(sheet);
}

CellFormat Workbook::addFormat() {
    return CellFormat(XlsxResult::require(workbook_add_format(open()), QStringLiteral("Adding a cell format"),
                                          QStringLiteral("out of memory")));
}

QList<qint64> Workbook::streamedSheetBytes() const {
    QList<qint64> bytes;
    for (lxw_worksheet* sheet : sheets_) {
        FILE* rows = sheet->optimize_tmpfile;
        const QString doing = QStringLiteral("Writing the workbook ") + shownAs_;
        if (!rows) XlsxResult::fail(doing, QStringLiteral("a sheet has no temporary file for its rows."));
        // The rows still buffered fail with the cause; an earlier failed write left only its mark.
        errno = 0;
        const bool flushed = std::fflush(rows) == 0;
        const QString cause = flushed ? QString() : QStringLiteral(" (%1)").arg(qt_error_string(errno));
        if (!flushed || std::ferror(rows))
            XlsxResult::fail(doing, QStringLiteral("its rows could not be stored in a temporary file%1; the disk may be full.")
                                        .arg(cause));
        bytes << std::ftell(rows);
    }
    return bytes;
}

void Workbook::close() {
    lxw_workbook* closing = open();
    const QList<qint64> sheetBytes = streamedSheetBytes();
    workbook_ = nullptr;  // closing frees the workbook whatever it answers
    errno = 0;  // a failed file operation of the library leaves its cause here
    const lxw_error result = workbook_close(closing);
    const int cause = errno;
    const QString doing = QStringLiteral("Writing the workbook ") + shownAs_;
    // Only closing makes and packs the file. Its failures are named by the zip library's
    // codes; the system's reason, where one was left, says the same in the user's words.
    if (result >= LXW_ERROR_CREATING_XLSX_FILE && result <= LXW_ERROR_ZIP_CLOSE)
        XlsxResult::fail(doing, cause != 0 ? qt_error_string(cause) + QLatin1Char('.')
                                           : QStringLiteral("the file could not be written."));
    XlsxResult::check(result, doing);
    PackageCheck::checkWritten(path_, sheetBytes, shownAs_);
}
