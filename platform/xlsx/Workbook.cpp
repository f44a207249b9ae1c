#include "platform/xlsx/Workbook.h"

#include "platform/Exceptions.h"
#include "platform/xlsx/PackageCheck.h"
#include "platform/xlsx/XlsxResult.h"

#include <cstdio>

#include <xlsxwriter.h>

Workbook::Workbook(const QString& path) : path_(path) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    workbook_ = XlsxResult::require(workbook_new_opt(path.toUtf8().constData(), &options),
                                    QStringLiteral("Starting the workbook ") + path, QStringLiteral("out of memory"));
}

Workbook::~Workbook() {
    if (workbook_) lxw_workbook_free(workbook_);
}

lxw_workbook* Workbook::open() const {
    if (!workbook_) throw NilObjectException(QStringLiteral("The workbook ") + path_ + QStringLiteral(" is closed."));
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
        if (!rows) XlsxResult::fail(QStringLiteral("Writing the workbook ") + path_, QStringLiteral("a sheet has no rows file"));
        if (std::fflush(rows) != 0 || std::ferror(rows))
            XlsxResult::fail(QStringLiteral("Writing the workbook ") + path_,
                             QStringLiteral("its rows could not be stored in a temporary file; the disk may be full."));
        bytes << std::ftell(rows);
    }
    return bytes;
}

void Workbook::close() {
    lxw_workbook* closing = open();
    const QList<qint64> sheetBytes = streamedSheetBytes();
    workbook_ = nullptr;  // closing frees the workbook whatever it answers
    XlsxResult::check(workbook_close(closing), QStringLiteral("Writing the workbook ") + path_);
    PackageCheck::checkWritten(path_, sheetBytes);
}
