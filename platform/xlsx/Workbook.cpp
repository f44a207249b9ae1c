#include "platform/xlsx/Workbook.h"

#include "platform/Exceptions.h"
#include "platform/xlsx/PackageCheck.h"
#include "platform/xlsx/XlsxResult.h"

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <utility>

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
    lxw_worksheet* sheet =
        XlsxResult::require(workbook_add_worksheet(workbook, utf8.constData()), doing,
                            QStringLiteral("no file for its rows could be made in the temporary folder ") +
                                QDir::toNativeSeparators(QDir::tempPath()));
    try {
        sheetRows_.reserve(sheetRows_.size() + 1);  // once the file is taken over, nothing may fail
        sheetRows_.push_back(std::make_unique<SheetRowsFile>(sheet->optimize_tmpfile));
    } catch (...) {
        // The library's own file would outlive the workbook: the workbook ends here.
        std::fclose(sheet->optimize_tmpfile);
        sheet->file = sheet->optimize_tmpfile = nullptr;
        lxw_workbook_free(std::exchange(workbook_, nullptr));
        throw;
    }
    // The sheet writes its rows through `file` until it is packed, then reads them back.
    sheet->file = sheet->optimize_tmpfile = sheetRows_.back()->stream();
    if (sheetRows_.size() == 1) temporaryFolder_ = sheetRows_.front()->folder();
    return WorkbookSheet(sheet);
}

CellFormat Workbook::addFormat() {
    return CellFormat(XlsxResult::require(workbook_add_format(open()), QStringLiteral("Adding a cell format"),
                                          QStringLiteral("out of memory")));
}

QList<qint64> Workbook::streamedSheetBytes() const {
    QList<qint64> bytes;
    for (const std::unique_ptr<SheetRowsFile>& rows : sheetRows_) {
        // The rows still buffered go out now; a failed write, now or before, left its cause.
        std::fflush(rows->stream());
        if (rows->failure()) rowsNotStored(QStringLiteral(": ") + qt_error_string(rows->failure()) + QLatin1Char('.'));
        if (std::ferror(rows->stream())) rowsNotStored(QStringLiteral(", which may be full."));
        bytes << std::ftell(rows->stream());
    }
    return bytes;
}

void Workbook::rowsNotStored(const QString& reason) const {
    XlsxResult::fail(QStringLiteral("Writing the workbook ") + shownAs_,
                     QStringLiteral("its rows could not be stored in the temporary folder %1%2")
                         .arg(temporaryFolder_, reason));
}

void Workbook::close() {
    lxw_workbook* closing = open();
    const QList<qint64> sheetBytes = streamedSheetBytes();
    workbook_ = nullptr;  // closing frees the workbook whatever it answers
    errno = 0;  // a failed file operation of the library leaves its cause here
    const lxw_error result = workbook_close(closing);
    const int cause = errno;
    sheetRows_.clear();  // the files of the sheets that were not packed
    const QString doing = QStringLiteral("Writing the workbook ") + shownAs_;
    // Only closing makes and packs the file. Its failures are named by the zip library's
    // codes; the system's reason, where one was left, says the same in the user's words.
    if (result >= LXW_ERROR_CREATING_XLSX_FILE && result <= LXW_ERROR_ZIP_CLOSE)
        XlsxResult::fail(doing, cause != 0 ? qt_error_string(cause) + QLatin1Char('.')
                                           : QStringLiteral("the file could not be written."));
    XlsxResult::check(result, doing);
    // Closing copies each sheet's rows into a second temporary file, without checking that copy.
    const QList<qint64> parts = PackageCheck::sheetPartSizes(path_, sheetBytes.size(), shownAs_);
    for (int sheet = 0; sheet < sheetBytes.size(); ++sheet)
        if (parts[sheet] < sheetBytes[sheet]) rowsNotStored(QStringLiteral(", which may be full."));
}
