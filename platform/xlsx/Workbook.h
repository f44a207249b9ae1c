#pragma once

#include "platform/xlsx/CellFormat.h"
#include "platform/xlsx/SheetRowsFile.h"
#include "platform/xlsx/WorkbookSheet.h"

#include <QString>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;

// An XLSX workbook written to one file. Rows are streamed to temporary files in the
// system's temporary folder as they are written (memory stays small however many rows),
// and the file itself is written only by close(). A workbook that is never closed is
// dropped without writing anything. Whatever the end, the temporary files are gone with the
// workbook and their room is free again. Every failure is an IOException that says what
// failed and why, in plain words; a failure of the temporary files names their folder.
class Workbook {
public:
    // `shownAs` is the file that messages name, when `path` is only a temporary place of it.
    explicit Workbook(const QString& path, const QString& shownAs = QString());
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    WorkbookSheet addWorksheet(const QString& name);
    CellFormat addFormat();
    // Writes the file. The workbook is finished either way; a failure leaves the file unusable.
    void close();

private:
    lxw_workbook* open() const;
    // How many bytes of rows each sheet has streamed to its temporary file; throws
    // IOException when a write there failed (the library does not check them).
    QList<qint64> streamedSheetBytes() const;
    // Throws IOException: the rows could not be stored in the temporary folder, for `reason`.
    [[noreturn]] void rowsNotStored(const QString& reason) const;

    lxw_workbook* workbook_;
    QString path_;
    QString shownAs_;
    QString temporaryFolder_;  // where the first sheet's rows went
    std::vector<std::unique_ptr<SheetRowsFile>> sheetRows_;  // one per sheet, in order
};
