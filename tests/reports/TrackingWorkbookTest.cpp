#include "reports/TrackingWorkbook.h"

#include "platform/Exceptions.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/MemoryRowSet.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportQuery.h"
#include "tests/support/TempHome.h"
#include "tests/support/TrackingTable.h"
#include "tests/support/WorkbookReadBack.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cmath>
#include <limits>
#include <sys/resource.h>

namespace {

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

const QStringList kFields = {"ID", "DateTime", "Amount", "MeasureType", "Activity", "Intensity", "Comment"};

MemoryRowSet readings(const QVector<QVariantList>& rows) {
    using namespace ColumnTypes;
    return MemoryRowSet(kFields, {Integer, Text, Double, Text, Text, Text, Text}, rows);
}

// The readings of a sheet's data rows, as the export writes them.
const QVector<QVariantList> kReadings = {
    {1, "2026-03-01 07:15:00", 5, "Distance Kilometers", "Running", "High", "Park loop"},
    {2, "2026-03-02 18:40:00", 12.75, "Calories Burned", "Biking", "Moderate", ""},
    {3, "2026-03-04 06:05:00", -3.5, "Duration Minutes", "Yoga", "Low", "Quotes \"<&>\" and 'ticks'"},
    {4, "2026-03-05 12:30:00", 12000.0, "Steps", "Walking", "Very High", QString::fromUtf8("Übung 🏃 – ½ Runde")},
};

class TrackingWorkbookTest : public testing::Test {
protected:
    QString target() const { return folder.filePath("Vantrel.xlsx"); }
    // Exports every reading of a data file that the SQL `inserts` fill to the target.
    void exportFromDataFile(const char* inserts) const {
        const QString dataFile = folder.filePath("data.sqlite");
        writeTrackingFile(dataFile, inserts);
        ReportDatabase database(dataFile);
        database.connect();
        auto rows =
            database.select(buildReportQuery({ReportPeriod::AllIndex, std::nullopt}, QDateTime::currentDateTime()));
        TrackingWorkbook workbook(target(), "N");
        workbook.addReadings(*rows);
        workbook.save();
    }
    void writeOldTarget() const { ASSERT_TRUE(TempHome::writeFile(target(), "the old export")); }
    // The old target is untouched and nothing else was left in its folder.
    void expectOldTargetAlone() const {
        QFile old(target());
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "the old export");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vantrel.xlsx"});
    }
    // Exports the readings to the target; the failure's message, empty when it was written.
    QString failureOfExport(RowSet& rows, std::uint32_t sheetRows = WorkbookSheet::MaxRows) const {
        try {
            TrackingWorkbook workbook(target(), "N", sheetRows);
            workbook.addReadings(rows);
            workbook.save();
        } catch (const IOException& e) {
            return e.Message();
        }
        return {};
    }

    QTemporaryDir folder;
};

TEST_F(TrackingWorkbookTest, BothReadersFindTheSheetItsWidthsHeaderAndReadingsInOrder) {
    writeOldTarget();
    MemoryRowSet rows = readings(kReadings);
    TrackingWorkbook workbook(target(), "Tessa Lyons");
    workbook.addReadings(rows);
    workbook.save();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Vantrel.xlsx"});

    const WorkbookContent xml = readWorkbookXml(target());
    ASSERT_TRUE(xml.readable) << xml.problem.toStdString();
    EXPECT_EQ(xml.sheets, QStringList{"Tracking"});
    const QMap<QString, double> widths = {{"A", 22}, {"B", 8}, {"C", 22}, {"D", 22},
                                          {"E", 20}, {"F", 30}, {"G", 5},  {"H", 40}};
    ASSERT_EQ(xml.widths.keys(), widths.keys());
    // The file stores a width with the padding of the default font, under a character more.
    for (const QString& column : widths.keys())
        EXPECT_EQ(std::floor(xml.widths[column]), widths[column]) << column.toStdString();

    using Cell = WorkbookContent::Cell;
    QList<Cell> expected;
    const QStringList headers = {"Date/Time", "Amount", "Measurement Type", "Activity", "Intensity", "Comment"};
    for (int column = 0; column < headers.size(); ++column)
        expected << Cell{QString(QChar('A' + column)) + "1", headers[column], true, true, "thick"};
    expected << Cell{"H1", "Name: Tessa Lyons", true, true, "thick"};
    const QStringList amounts = {"5", "12.75", "-3.5", "12000"};
    for (int row = 0; row < kReadings.size(); ++row) {
        const QVariantList& r = kReadings[row];
        const QStringList texts = {r[1].toString(), amounts[row], r[3].toString(),
                                   r[4].toString(), r[5].toString(), r[6].toString()};
        for (int column = 0; column < texts.size(); ++column)
            expected << Cell{QString(QChar('A' + column)) + QString::number(row + 2), texts[column],
                             !texts[column].isEmpty(), false, "thin"};
    }
    EXPECT_EQ(xml.cells, expected);

    const WorkbookContent openpyxl = readWorkbookWithOpenpyxl(target());
    ASSERT_TRUE(openpyxl.readable) << openpyxl.problem.toStdString();
    EXPECT_EQ(openpyxl.sheets, xml.sheets);
    EXPECT_EQ(openpyxl.widths, xml.widths);
    EXPECT_EQ(openpyxl.cells, xml.cells);
}

TEST_F(TrackingWorkbookTest, APeriodWithoutReadingsGivesTheHeaderRowAlone) {
    MemoryRowSet none = readings({});
    TrackingWorkbook workbook(target(), "");
    workbook.addReadings(none);
    workbook.save();
    const WorkbookContent xml = readWorkbookXml(target());
    ASSERT_TRUE(xml.readable) << xml.problem.toStdString();
    EXPECT_EQ(xml.rowCount(), 1);
    EXPECT_EQ(xml.row(1).value("H"), "Name: ");
    EXPECT_FALSE(xml.row(1).contains("G"));
}

TEST(TrackingWorkbookAmount, IsTheStoredNumberExactlyWholeNumbersWithoutAFraction) {
    struct Case {
        QVariant stored;
        const char* text;
    };
    const Case cases[] = {
        {12.75, "12.75"},  // a whole-number reading would write "12"
        {-3.5, "-3.5"},
        {0.1, "0.1"},
        {12, "12"},
        {12.0, "12"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        // Where plain digits run long, an exponent: never the 309 digits of 1e308.
        {1e308, "1e+308"},
        {-1.5e21, "-1.5e+21"},
        {1e-300, "1e-300"},
        {0.000001, "0.000001"},
        {1.25e-7, "1.25e-07"},
        {Q_INT64_C(9007199254740993), "9007199254740993"},  // beyond a double's exact whole numbers
        {QVariant(), ""},
        // Stored by another program: a word, as the list and the report show it, never "inf".
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) {
        MemoryRowSet row(QStringList{"Amount"}, {ColumnTypes::Double}, {{c.stored}});
        char text[32];
        EXPECT_STREQ(TrackingWorkbook::amountText(row, 0, text), c.text);
    }
}

// Reading from the data file itself: stored REAL and INTEGER amounts, and a comment whose
// bytes are not UTF-8 (the cell gets replacement characters, the file stays readable).
TEST_F(TrackingWorkbookTest, ReadingsStraightFromTheDataFile) {
    exportFromDataFile(
        "INSERT INTO Tracking VALUES (1, '2026-01-02 03:04:05', 12.75, 'Steps', 'Walking', 'Low', CAST(X'41FF42' AS TEXT));"
        "INSERT INTO Tracking VALUES (2, '2026-01-01 00:00:00', 7, 'Steps', 'Walking', NULL, NULL);"
        "INSERT INTO Tracking VALUES (3, '2026-01-03 00:00:00', 1e308, 'Steps', 'Walking', 'Low', 'huge');");

    const WorkbookContent openpyxl = readWorkbookWithOpenpyxl(target());
    ASSERT_TRUE(openpyxl.readable) << openpyxl.problem.toStdString();
    EXPECT_EQ(openpyxl.row(2), (QMap<QString, QString>{{"A", "2026-01-01 00:00:00"}, {"B", "7"}, {"C", "Steps"},
                                                       {"D", "Walking"}, {"E", ""}, {"F", ""}}));
    EXPECT_EQ(openpyxl.row(3).value("B"), "12.75");
    EXPECT_EQ(openpyxl.row(3).value("F"), QString::fromUtf8("A\xEF\xBF\xBD" "B"));
    EXPECT_EQ(openpyxl.row(4).value("B"), "1e+308");
}

// The window shows and saves a comment holding a NUL whole, and so does the workbook's cell.
TEST_F(TrackingWorkbookTest, ACommentHoldingANulIsWrittenWhole) {
    exportFromDataFile("INSERT INTO Tracking VALUES (1, '2026-01-01 00:00:00', 1, 'Steps', 'Walking', 'Low', "
                       "'before' || char(0) || 'after NUL');");
    const WorkbookContent xml = readWorkbookXml(target());
    ASSERT_TRUE(xml.readable) << xml.problem.toStdString();
    EXPECT_EQ(xml.row(2).value("F"), QString("before") + QChar(0) + "after NUL");
}

// Another program may store a reading without an amount; the report prints nothing for
// it, and the workbook shows the same: a framed cell with no value, never a 0.
TEST_F(TrackingWorkbookTest, AMissingAmountIsAnEmptyCellLikeAnyOtherMissingValue) {
    exportFromDataFile(
        "INSERT INTO Tracking VALUES (1, '2026-01-01 00:00:00', NULL, 'Steps', 'Walking', NULL, 'no amount');"
        "INSERT INTO Tracking VALUES (2, '2026-01-02 00:00:00', 0, 'Steps', 'Walking', 'Low', 'nothing done');");

    for (const WorkbookContent& content : {readWorkbookXml(target()), readWorkbookWithOpenpyxl(target())}) {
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


// --- Failures: each names its reason, leaves the old target as it was and no other file.

TEST_F(TrackingWorkbookTest, AFolderThatCannotBeWrittenIsNamed) {
    const QString plainFile = folder.filePath("plain");
    QFile(plainFile).open(QIODevice::WriteOnly);
    for (const QString& where : {folder.filePath("missing/Vantrel.xlsx"), plainFile + "/Vantrel.xlsx"}) {
        try {
            TrackingWorkbook workbook(where, "N");
            ADD_FAILURE() << "no failure for " << where.toStdString();
        } catch (const IOException& e) {
            EXPECT_TRUE(e.Message().startsWith("The workbook cannot be created in ")) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain"});
}

// The reading is named by its date and time, which is cut short where it is itself too long.
TEST_F(TrackingWorkbookTest, ATextLongerThanACellHoldsIsNamedByItsReading) {
    const QString tooLong(WorkbookSheet::MaxTextLength + 1, 'x');
    const QString longDate = "2026-03-06 08:00:00" + QString(WorkbookSheet::MaxTextLength, '0');
    struct Case {
        QVariantList reading;
        QString named;
    };
    const Case cases[] = {
        {{5, "2026-03-06 08:00:00", 1, "Steps", "Walking", "Low", tooLong},
         "the comment of the reading of 2026-03-06 08:00:00"},
        {{5, "2026-03-06 %3:00", 1, "Steps", tooLong, "Low", ""}, "the activity of the reading of 2026-03-06 %3:00"},
        // It fits, but not once its NUL is stored as the code a workbook keeps for it.
        {{5, "2026-03-06 08:00:00", 1, "Steps", "Walking", "Low", QString(WorkbookSheet::MaxTextLength - 1, 'x') + QChar(0)},
         "the comment of the reading of 2026-03-06 08:00:00, with its control characters stored as codes,"},
        {{5, longDate, 1, "Steps", "Walking", "Low", ""},
         "the date and time of the reading of " + longDate.left(40) + QChar(0x2026)},
    };
    writeOldTarget();
    for (const Case& c : cases) {
        MemoryRowSet rows = readings({kReadings[0], c.reading});
        EXPECT_EQ(failureOfExport(rows), "The workbook " + QDir::toNativeSeparators(target()) + " was not written: " +
                                             c.named + " is longer than the 32,767 characters a cell holds.");
        expectOldTargetAlone();
    }
}

TEST_F(TrackingWorkbookTest, ANameLongerThanACellHoldsFailsBeforeAnyReading) {
    writeOldTarget();
    try {
        TrackingWorkbook workbook(target(), QString(WorkbookSheet::MaxTextLength, 'n'));
        ADD_FAILURE() << "no failure";
    } catch (const IOException& e) {
        EXPECT_EQ(e.Message(), "The workbook " + QDir::toNativeSeparators(target()) +
                                   " was not written: the name is too long: its cell holds at most 32,767 "
                                   "characters, \"Name: \" included.");
    }
    expectOldTargetAlone();
}

// Readings made up as they are read, so that more than a sheet holds costs no memory.
class GeneratedReadings : public RowSet {
public:
    explicit GeneratedReadings(qint64 count)
        : RowSet(nullptr, kFields, QVector<int>(kFields.size(), ColumnTypes::Text)), count_(count) {}
    bool AfterLastRow() const override { return current_ >= count_; }
    qint64 RowCount() override { return count_; }
    void Close() override {}

protected:
    void advance() override { ++current_; }
    QString sourceTable(int) const override { return {}; }
    QVariant storedValue(int index) const override { return index == 2 ? QVariant(1) : QVariant("x"); }

private:
    qint64 count_;
    qint64 current_ = 0;
};

TEST_F(TrackingWorkbookTest, MoreReadingsThanASheetHoldsAreRefused) {
    writeOldTarget();
    // A sheet of 1,001 rows stands for the real one, whose limit takes over a million rows to reach.
    GeneratedReadings rows(1001);  // one more than fit below the header
    EXPECT_EQ(failureOfExport(rows, 1001), "The workbook " + QDir::toNativeSeparators(target()) +
                                               " was not written: the readings do not fit on one worksheet, which "
                                               "holds at most 1,000 of them.");
    expectOldTargetAlone();
}

// A full disk, as the process's file size limit: every write past it fails, first that of
// the rows to their temporary file.
TEST_F(TrackingWorkbookTest, AFullDiskIsNamedAndNothingHalfWrittenStays) {
    writeOldTarget();
    GeneratedReadings rows(20000);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const QString failure = failureOfExport(rows);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(failure.startsWith("Writing the workbook " + QDir::toNativeSeparators(target()) +
                                   ": its rows could not be stored in the temporary folder "))
        << "reported as: " << failure.toStdString();
    EXPECT_TRUE(failure.endsWith(": File too large.")) << "reported as: " << failure.toStdString();
    expectOldTargetAlone();
}

}  // namespace
