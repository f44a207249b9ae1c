#include "platform/Exceptions.h"
#include "platform/xlsx/PackageCheck.h"
#include "platform/xlsx/Workbook.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TemporaryFolderSetTo.h"
#include "tests/support/WorkbookReadBack.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

class WorkbookTest : public testing::Test {
protected:
    QString path(const char* name = "book.xlsx") const { return folder.filePath(name); }
    QTemporaryDir folder;
};

TEST_F(WorkbookTest, WritesTextCellsWithTheirFormatsOnlyWhenClosed) {
    {
        Workbook book(path());
        WorkbookSheet sheet = book.addWorksheet("Tracking");
        CellFormat thick = book.addFormat();
        thick.setBorder(CellFormat::Border::Thick);
        thick.setBold();
        CellFormat thin = book.addFormat();
        thin.setBorder(CellFormat::Border::Thin);
        sheet.setColumnWidth(1, 8);
        sheet.writeText(0, 0, "Head", thick);
        sheet.writeText(1, 1, "Ä & <b>", thin);
        sheet.writeText(1, 2, "", thin);
        EXPECT_FALSE(QFileInfo::exists(path()));
        book.close();
        EXPECT_THROW(book.addFormat(), NilObjectException);
    }
    const WorkbookContent content = readWorkbookXml(path());
    ASSERT_TRUE(content.readable) << content.problem.toStdString();
    EXPECT_EQ(content.sheets, QStringList{"Tracking"});
    EXPECT_EQ(content.widths.keys(), QStringList{"B"});
    using Cell = WorkbookContent::Cell;
    EXPECT_EQ(content.cells, (QList<Cell>{{"A1", "Head", true, true, "thick"},
                                          {"B2", QString::fromUtf8("Ä & <b>"), true, false, "thin"},
                                          {"C2", "", false, false, "thin"}}));
}

TEST_F(WorkbookTest, AWorkbookNeverClosedWritesNothing) {
    {
        Workbook book(path());
        book.addWorksheet("Tracking").writeText(0, 0, "x", book.addFormat());
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// The library takes a text up to its first NUL, and leaves a "_xHHHH_" that the text holds for a
// reader to take as the code of a character: every text is stored so that it reads back whole.
TEST_F(WorkbookTest, EveryTextReadsBackWholeItsControlCharactersAndCodesIncluded) {
    const QByteArray texts[] = {
        QByteArray("before\0after NUL", 16),
        "_x0041_ typed as it stands",
        QByteArray("typed _x0041\0", 14),  // its code begins with the "_" a typed code ends with
        "_x005F_x0041_x0042_",
        "a\x01" "b\r\x1f",
        "tab\tand\nline",
        "_x12 _xZZZZ_ x0041_",
    };
    {
        Workbook book(path());
        WorkbookSheet sheet = book.addWorksheet("Tracking");
        const CellFormat format = book.addFormat();
        for (std::uint32_t row = 0; row < std::size(texts); ++row) sheet.writeText(row, 0, texts[row], format);
        // A text that fits in a cell, but not once its NUL is stored as a code.
        try {
            sheet.writeText(std::size(texts), 0, QByteArray(WorkbookSheet::MaxTextLength - 1, 'x') + '\0', format);
            ADD_FAILURE() << "no failure";
        } catch (const WorkbookSheet::TextTooLong& e) {
            EXPECT_TRUE(e.asStored());
        }
        book.close();
    }
    const WorkbookContent content = readWorkbookXml(path());
    ASSERT_TRUE(content.readable) << content.problem.toStdString();
    for (std::uint32_t row = 0; row < std::size(texts); ++row)
        EXPECT_EQ(content.row(row + 1).value("A"), QString::fromUtf8(texts[row])) << row;
}

// A sheet's rows wait in a file of the temporary folder that is deleted as soon as it is made, and
// the library closes it only when it packs the sheet: a workbook dropped unclosed, or whose close
// failed before the packing, kept its room taken until the program ended. Every end gives it back.
TEST_F(WorkbookTest, EveryEndOfAWorkbookGivesTheTemporaryFolderItsRoomBack) {
    SmallFileSystem temporary(64);
    SKIP_UNLESS_MOUNTED(temporary);
    const TemporaryFolderSetTo set(temporary.path());
    const qint64 empty = temporary.freeBytes();
    const auto fill = [](Workbook& book, std::uint32_t rows) {
        WorkbookSheet sheet = book.addWorksheet("Tracking");
        const CellFormat format = book.addFormat();
        for (std::uint32_t row = 0; row < rows; ++row) sheet.writeText(row, 0, "some text of a row", format);
    };
    const struct {
        const char* what;
        std::function<void()> run;
    } ends[] = {
        {"dropped unclosed", [&] { Workbook book(path()); fill(book, 500); }},
        {"closed into a folder that is gone",
         [&] {
             Workbook book(folder.filePath("missing/book.xlsx"));
             fill(book, 500);
             EXPECT_THROW(book.close(), IOException);
         }},
        {"more rows than the folder holds",
         [&] {
             Workbook book(path());
             fill(book, 20000);
             EXPECT_THROW(book.close(), IOException);
         }},
        {"closed whole", [&] { Workbook book(path()); fill(book, 500); book.close(); }},
    };
    for (const auto& end : ends) {
        end.run();
        EXPECT_EQ(temporary.freeBytes(), empty) << end.what;
        QFile::remove(path());
    }
}

TEST_F(WorkbookTest, EveryRefusalOfTheLibraryIsAnErrorWithItsReason) {
    Workbook book(path());
    try {
        book.addWorksheet("Bad/Name");
        ADD_FAILURE() << "no failure";
    } catch (const IOException& e) {
        EXPECT_EQ(e.Message(), "Adding the worksheet Bad/Name: Worksheet name cannot contain invalid characters: "
                               "'[ ] : * ? / \\'");
    }
    WorkbookSheet sheet = book.addWorksheet("Tracking");
    const CellFormat format = book.addFormat();
    try {
        sheet.writeText(WorkbookSheet::MaxRows, 0, "x", format);
        ADD_FAILURE() << "no failure";
    } catch (const IOException& e) {
        EXPECT_EQ(e.Message(), "Writing cell A1048577: Worksheet row or column index out of range.");
    }
    EXPECT_THROW(sheet.writeText(0, 0, QByteArray(WorkbookSheet::MaxTextLength + 1, 'x'), format), IOException);
    // Rows stream out in order: a row above the last one written is gone.
    sheet.writeText(5, 0, "x", format);
    EXPECT_THROW(sheet.writeText(4, 0, "x", format), IOException);

    Workbook nowhere(folder.filePath("missing/book.xlsx"));
    nowhere.addWorksheet("Tracking");
    try {
        nowhere.close();
        ADD_FAILURE() << "no failure";
    } catch (const IOException& e) {
        EXPECT_TRUE(e.Message().startsWith("Writing the workbook ")) << e.Message().toStdString();
    }
}

TEST_F(WorkbookTest, APackageCutShortIsFoundAndAWholeOneGivesItsSheetsSize) {
    {
        Workbook book(path());
        WorkbookSheet sheet = book.addWorksheet("Tracking");
        for (std::uint32_t row = 0; row < 200; ++row) sheet.writeText(row, 0, "some text", book.addFormat());
        book.close();
    }
    const QList<qint64> sizes = PackageCheck::sheetPartSizes(path(), 1);
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_GT(sizes[0], 200 * qsizetype(sizeof "some text"));
    EXPECT_THROW(PackageCheck::sheetPartSizes(path(), 2), IOException);  // no second sheet
    QFile whole(path());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    for (qsizetype cut : {qsizetype(1), qsizetype(30), bytes.size() / 2}) {
        QFile shortened(path("short.xlsx"));
        ASSERT_TRUE(shortened.open(QIODevice::WriteOnly | QIODevice::Truncate));
        shortened.write(bytes.left(bytes.size() - cut));
        shortened.close();
        EXPECT_THROW(PackageCheck::sheetPartSizes(shortened.fileName(), 1), IOException) << cut;
    }
}

}  // namespace
