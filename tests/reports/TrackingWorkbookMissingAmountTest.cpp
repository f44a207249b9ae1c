#include "reports/ReportDatabase.h"
#include "reports/ReportQuery.h"
#include "reports/TrackingWorkbook.h"
#include "tests/support/TrackingTable.h"
#include "tests/support/WorkbookReadBack.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QTemporaryDir>

namespace {

// Another program may store a reading without an amount; the report prints nothing for
// it, and the workbook shows the same: a framed cell with no value, never a 0.
TEST(TrackingWorkbookMissingAmount, IsAnEmptyCellLikeAnyOtherMissingValue) {
    QTemporaryDir folder;
    const QString dataFile = folder.filePath("data.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dataFile.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, kCreateTrackingTable, nullptr, nullptr, nullptr), SQLITE_OK);
    const char* sql =
        "INSERT INTO Tracking VALUES (1, '2026-01-01 00:00:00', NULL, 'Steps', 'Walking', NULL, 'no amount');"
        "INSERT INTO Tracking VALUES (2, '2026-01-02 00:00:00', 0, 'Steps', 'Walking', 'Low', 'nothing done');";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const QString target = folder.filePath("Vantrel.xlsx");
    ReportDatabase database(dataFile);
    database.connect();
    auto rows = database.select(buildReportQuery({ReportPeriod::AllIndex, std::nullopt}, QDateTime::currentDateTime()));
    TrackingWorkbook workbook(target, "N");
    workbook.addReadings(*rows);
    workbook.save();

    for (const WorkbookContent& content : {readWorkbookXml(target), readWorkbookWithOpenpyxl(target)}) {
        ASSERT_TRUE(content.readable) << content.problem.toStdString();
        auto cell = [&](const QString& ref) {
            for (const WorkbookContent::Cell& c : content.cells)
                if (c.ref == ref) return c;
            return WorkbookContent::Cell{ref, "absent", false, false, ""};
        };
        WorkbookContent::Cell missingAmount = cell("B2");
        EXPECT_EQ(missingAmount.text, "");
        EXPECT_FALSE(missingAmount.isText);
        // Framed like the missing intensity beside it.
        missingAmount.ref = "E2";
        EXPECT_EQ(missingAmount, cell("E2"));
        // A stored 0 is still written as 0.
        EXPECT_EQ(content.row(3).value("B"), "0");
    }
}

}  // namespace
