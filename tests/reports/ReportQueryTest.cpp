/*
 * Tests that buildReportQuery turns a period index and optional activity filter into SQL with
 * positional values, then runs such queries through ReportDatabase against a small SQLite file.
 * Case-table tests check the exact statement text and bound values for fixed clock times. Database
 * tests check which stamped readings fall inside a period, that filter text never alters the
 * statement, and that a missing file or a writing statement is refused. connect() must be called
 * before select().
 */
#include "reports/ReportDatabase.h"
#include "reports/ReportQuery.h"
#include "platform/Exceptions.h"
#include "tests/support/TrackingTable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// A fixed "now" keeps each expected bound independent of the real clock.
const QDateTime March5{QDate(2025, 3, 5), QTime(14, 7, 3)};

struct QueryCase {
    const char* name;
    // Indexes 0 to 4 pick a period in days; 5 adds no date clause at all.
    int daysIndex;
    bool filtered;
    QDateTime now;
    const char* sql;
    // Bound in order to the statement's placeholders, filter values before dates.
    QVariantList values;
};

const QueryCase queryCases[] = {
    {"AllUnfiltered", 5, false, March5, "SELECT * FROM Tracking ORDER BY DateTime", {}},
    {"ThirtyDays", 0, false, March5,
     "SELECT * FROM Tracking WHERE DateTime >= ? AND DateTime < ? ORDER BY DateTime",
     {"2025-02-03 00:00", "2025-03-06"}},
    {"SixtyDays", 1, false, March5, "SELECT * FROM Tracking WHERE DateTime >= ? AND DateTime < ? ORDER BY DateTime",
     {"2025-01-04 00:00", "2025-03-06"}},
    {"NinetyDays", 2, false, March5, "SELECT * FROM Tracking WHERE DateTime >= ? AND DateTime < ? ORDER BY DateTime",
     {"2024-12-05 00:00", "2025-03-06"}},
    // 365 days, not a calendar year: across 29 February the start is a day later.
    {"OneYearAcrossLeapDay", 3, false, QDateTime(QDate(2024, 3, 1), QTime(9, 0)),
     "SELECT * FROM Tracking WHERE DateTime >= ? AND DateTime < ? ORDER BY DateTime",
     {"2023-03-02 00:00", "2024-03-02"}},
    {"TwoYears", 4, false, March5, "SELECT * FROM Tracking WHERE DateTime >= ? AND DateTime < ? ORDER BY DateTime",
     {"2023-03-06 00:00", "2025-03-06"}},
    {"LastDayOfYear", 0, false, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)),
     "SELECT * FROM Tracking WHERE DateTime >= ? AND DateTime < ? ORDER BY DateTime",
     {"2025-12-01 00:00", "2026-01-01"}},
    {"AllFiltered", 5, true, March5, "SELECT * FROM Tracking WHERE Activity = ? AND MeasureType = ? ORDER BY DateTime",
     {"Running", "Distance Miles"}},
    {"ThirtyDaysFiltered", 0, true, March5,
     "SELECT * FROM Tracking WHERE Activity = ? AND MeasureType = ? AND DateTime >= ? AND DateTime < ? ORDER BY "
     "DateTime",
     {"Running", "Distance Miles", "2025-02-03 00:00", "2025-03-06"}},
};

class ReportQueryTable : public testing::TestWithParam<QueryCase> {};

TEST_P(ReportQueryTable, BuildsTheStatementAndItsValues) {
    const QueryCase& c = GetParam();
    // No filter unless the case asks for one; the filter is always Running and Distance Miles.
    ReportSelection selection{c.daysIndex, std::nullopt};
    if (c.filtered) selection.filter = ReportFilter{"Running", "Distance Miles"};
    const ReportQuery query = buildReportQuery(selection, c.now);
    EXPECT_EQ(query.sql, QString::fromUtf8(c.sql));
    EXPECT_EQ(query.values, c.values);
}

// Each instance is named after its case, as in Periods/ReportQueryTable.ThirtyDays.
INSTANTIATE_TEST_SUITE_P(Periods, ReportQueryTable, testing::ValuesIn(queryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportPeriod, DatesAreLocaleFreeWithLeadingZeros) {
    EXPECT_EQ(ReportPeriod::dateText(QDate(2025, 3, 5)), "2025-03-05");
    // Only month and day are padded, so year 987 stays three digits.
    EXPECT_EQ(ReportPeriod::dateText(QDate(987, 11, 20)), "987-11-20");
    // Index 6 lies past the All index and is out of bounds.
    EXPECT_THROW(ReportPeriod::daysBack(6), OutOfBoundsException);
}

// A data file with readings stamped around the edges of "30 Days" pressed on 5 March 2025.
class ReportDatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        file_ = folder_.filePath("Vantrel.sqlite");
        const char* sql =
            "INSERT INTO Tracking (DateTime, Amount, MeasureType, Activity) VALUES"
            " ('2025-02-02 23:59:59', 1, 'Steps', 'Walking'),"      // a second before the start day
            " ('2025-02-03 00:00:00', 2, 'Steps', 'Walking'),"      // the start day's first second
            " ('2025-03-05 23:59:30', 3, 'Steps', 'Walking'),"      // late today
            " ('2025-03-05 23:59:59.750', 4, 'Steps', 'Walking'),"  // today's last moment
            " ('2025-03-06 00:00:00', 5, 'Steps', 'Walking'),"      // tomorrow
            " ('2025-03-01 10:00:00', 6, 'Steps', 'O''Brien''s walk');";
        writeTrackingFile(file_, sql);
    }

    QList<double> amounts(const ReportSelection& selection) {
        // A fresh connection per call, so each query reads the file as written.
        ReportDatabase database(file_);
        database.connect();
        QList<double> found;
        auto rows = database.select(buildReportQuery(selection, March5));
        // Rows come back in DateTime order, so the list also checks the sort.
        for (; !rows->AfterLastRow(); rows->MoveToNextRow()) found << rows->Column("Amount").DoubleValue();
        return found;
    }

    QTemporaryDir folder_;
    QString file_;
};

TEST_F(ReportDatabaseTest, APeriodHoldsItsFirstSecondAndAllOfToday) {
    // Start "2025-02-03 00:00" sorts as text before "2025-02-03 00:00:00" and after 23:59:59 of
    // the day before, so 2 is in and 1 is out. The end "2025-03-06" sorts before any stamp of that
    // day, so 4 at 23:59:59.750 is in and 5 is out.
    EXPECT_EQ(amounts({0, std::nullopt}), (QList<double>{2, 6, 3, 4}));
    EXPECT_EQ(amounts({ReportPeriod::AllIndex, std::nullopt}), (QList<double>{1, 2, 6, 3, 4, 5}));
}

TEST_F(ReportDatabaseTest, AQuoteInAFilterIsJustACharacter) {
    // Filter texts are bound as values, so the doubled quotes in the stored activity match this
    // plain text.
    EXPECT_EQ(amounts({0, ReportFilter{"O'Brien's walk", "Steps"}}), (QList<double>{6}));
    // An injection-shaped activity matches nothing rather than every row.
    EXPECT_EQ(amounts({0, ReportFilter{"x' OR '1'='1", "Steps"}}), QList<double>{});
}

TEST_F(ReportDatabaseTest, NeverCreatesOrChangesTheDataFile) {
    const QString missing = folder_.filePath("missing.sqlite");
    ReportDatabase absent(missing);
    EXPECT_THROW(absent.connect(), DatabaseFileGone);
    // A failed connect leaves no empty file behind.
    EXPECT_FALSE(QFileInfo::exists(missing));

    ReportDatabase database(file_);
    database.connect();
    // The statement fails with DatabaseException by the time its first row is read.
    EXPECT_THROW(database.select({"DELETE FROM Tracking", {}})->AfterLastRow(), DatabaseException);
}

TEST(ReportDatabaseMessage, ShowsTheNumberAnEmptyLineAndTheMessage) {
    // Code, a blank line, then the message text.
    EXPECT_EQ(ReportDatabase::connectionMessage(DatabaseException(14, "unable to open database file")),
              "Database Error: 14\n\nunable to open database file");
}

}  // namespace
