/*
 * Runs PdfReportFile::write end to end. The fixture writes a SQLite data file of readings and
 * selects them through ReportDatabase ordered by DateTime. It then runs ReportFitness with the
 * application's name and the recording clock's date, and writes the PDF. Tests read the file back
 * through PdfReadBack for metadata, page text, row order and rendered pixels, and list the folder
 * for leftovers. Failure cases check that an earlier target survives, that no temporary file stays
 * and that the data file's handle is released.
 */
#include "app/App.h"
#include "platform/Exceptions.h"
#include "reports/PdfReportFile.h"
#include "reports/ReportDatabase.h"
#include "reports/ReportFitness.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TrackingTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

namespace {

// A data file of `count` readings a minute apart, each with a comment longer than its column.
class ReportPdfTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // writeReport copies this name into each report when it is called, so a test that changes
        // it sees the change in its next report.
        App::instance().myName = "Robin Example";
    }

    // All the rows go into one string of INSERT statements written to the same path. Amount i +
    // 0.5 makes the first row print 0.5, and every comment is longer than its column.
    QString dataFile(int count) {
        const QString file = folder_.filePath("Vantrel.sqlite");
        QString inserts;
        for (int i = 0; i < count; ++i)
            inserts += QStringLiteral("INSERT INTO Tracking (DateTime, Amount, MeasureType, Activity, Intensity, "
                                      "Comment) VALUES ('%1', %2, 'Distance Miles', 'Running', 'High', "
                                      "'Reading %3 with a comment past its box');")
                           .arg(stamp(i))
                           .arg(i + 0.5)
                           .arg(i);
        writeTrackingFile(file, inserts);
        return file;
    }

    // Readings are a minute apart from 06:00: stamp(0) is "2025-01-01 06:00:00" and stamp(61) is
    // "2025-01-01 07:01:00". Text order equals time order, so sorting by DateTime keeps the
    // insertion order.
    static QString stamp(int i) {
        return QDateTime(QDate(2025, 1, 1), QTime(6, 0)).addSecs(60 * i).toString("yyyy-MM-dd HH:mm:ss");
    }

    // Writes the report over every reading of the file to `target`.
    void writeReport(const QString& file, const QString& target, const QString& query = "SELECT * FROM Tracking") {
        ReportDatabase database(file);
        database.connect();
        // ORDER BY is appended to whatever query is given, so a caller's query must be one that a
        // trailing ORDER BY can follow.
        auto rows = database.select({query + " ORDER BY DateTime", {}});
        ReportFitness report;
        report.myName = App::instance().myName;
        // The header's date comes from the recording clock, not the real one, so each test
        // controls it.
        report.Date = ui->clock.date();
        PdfReportFile::write(report, *rows, target, "Vantrel PDF Report", "Vantrel");
    }

    // Files only, hidden ones included, sorted by name, so any leftover temporary file shows up in
    // the comparison.
    QStringList folderEntries() const {
        return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir folder_;
    ScopedRecordingUi ui;
};

TEST_F(ReportPdfTest, EveryPageHasTheHeaderAndFooterAndTheRowsComeInOrder) {
    const QString pdf = folder_.filePath("report.pdf");
    ui->clock = QDateTime(QDate(2025, 3, 5), QTime(14, 0));
    writeReport(dataFile(100), pdf);

    const auto info = PdfReadBack::info(pdf);
    EXPECT_EQ(info["Title"], "Vantrel PDF Report");
    EXPECT_EQ(info["Author"], "Vantrel");
    EXPECT_EQ(info["Page size"], "578 x 758 pts");
    // 39 rows fit between the header and the footer of a 758-point page.
    ASSERT_EQ(info["Pages"], "3");

    const QString date = QLocale().toString(QDate(2025, 3, 5), QLocale::ShortFormat);
    // Each of the three pages must carry the same header, captions and footer, with the page
    // number counting from 1.
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfReadBack::pageText(pdf, page);
        for (const QString& expected : {QString("Vantrel Report:"), date, QString("Name:"), QString("Robin Example"),
                                        QString("Date and Time"), QString("Amount"), QString("Measurement Type"),
                                        QString("Activity"), QString("Intensity"), QString("Comment"),
                                        QString("Page # %1").arg(page)})
            EXPECT_TRUE(text.contains(expected)) << "page " << page << " lacks " << expected.toStdString();
        // The lookahead matches a "Name" not followed by a colon, which would be design text left
        // on the page; the real label is "Name:".
        EXPECT_FALSE(text.contains(QRegularExpression("\\bName\\b(?!:)"))) << "the design text reached the page";
    }
    QStringList expected;
    for (int i = 0; i < 100; ++i) expected << stamp(i);
    // 100 readings at 39 a page split 39, 39 and 22, and they must still read back in the order
    // they were written.
    EXPECT_EQ(PdfReadBack::dateTimes(pdf), expected);

    // Values that fit their columns are printed whole; a longer one is cut at its column's edge.
    const QString first = PdfReadBack::pageText(pdf, 1);
    EXPECT_TRUE(first.contains("0.5")) << first.toStdString();
    EXPECT_TRUE(first.contains("Distance Miles"));
    // The ellipsis marks the cut; any run of letters may come before it, because where the cut
    // falls depends on the font's widths.
    EXPECT_TRUE(first.contains(QRegularExpression(QString::fromUtf8("Reading 0 with a co[a-z ]*…"))))
        << first.toStdString();
    EXPECT_EQ(folderEntries(), (QStringList{"Vantrel.sqlite", "report.pdf"})) << "a temporary file was left";
}

// Another program may store an amount beyond any number; it once printed as "inf".
TEST_F(ReportPdfTest, AnInfiniteAmountIsPrintedAsAWord) {
    const QString file = folder_.filePath("Vantrel.sqlite");
    // Both literals lie past the range of a double, one positive and one negative, and neither row
    // has an Activity, Intensity or Comment.
    writeTrackingFile(file, "INSERT INTO Tracking (DateTime, Amount, MeasureType) VALUES "
                            "('2025-01-01 06:00:00', 9e999, 'Steps'), ('2025-01-01 06:01:00', -9e999, 'Laps');");
    const QString pdf = folder_.filePath("report.pdf");
    writeReport(file, pdf);
    const QString text = PdfReadBack::pageText(pdf, 1);
    // "-Infinity" also contains "Infinity", so a count of two covers both rows, and the next check
    // ties the sign to the negative one.
    EXPECT_EQ(text.count("Infinity"), 2) << text.toStdString();
    EXPECT_TRUE(text.contains("-Infinity")) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression("\\binf\\b", QRegularExpression::CaseInsensitiveOption)));
}

TEST_F(ReportPdfTest, TheRulesFrameEveryRowAndColumn) {
    const QString pdf = folder_.filePath("report.pdf");
    writeReport(dataFile(3), pdf);
    // At 144 dots an inch, a 578 x 758-point page renders as 1156 x 1516 pixels, two pixels per
    // point.
    const QImage page = PdfReadBack::renderPage(pdf, 1, 144);
    ASSERT_EQ(page.size(), QSize(1156, 1516));
    // Inches are turned into pixels at 144 a inch, and the 3x3 window allows for a rule landing
    // half a pixel off.
    auto dark = [&](double xInches, double yInches) {
        // Any dark pixel within a pixel of the point: rules are a point wide.
        const int x = qRound(xInches * 144), y = qRound(yInches * 144);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (qGray(page.pixel(x + dx, y + dy)) < 128) return true;
        return false;
    };
    // The column rules run unbroken from the header's top rule through the last row.
    for (double x : {0.745, 1.9, 2.79, 3.9, 5.0, 5.8, 7.25})
        for (double y = 0.58; y < 0.76 + 3 * 0.23; y += 0.03) EXPECT_TRUE(dark(x, y)) << "x " << x << " y " << y;
    // The top rule of the captions and the rules between and under the rows.
    for (double y : {0.56, 0.76, 0.99, 1.22, 1.45})
        for (double x = 0.8; x < 7.2; x += 0.2) EXPECT_TRUE(dark(x, y)) << "x " << x << " y " << y;
    // Inside a cell, away from its text, the page is white.
    EXPECT_FALSE(dark(1.6, 0.66));
    // Below the last row's rule nothing is drawn: the rules stop with the rows.
    EXPECT_FALSE(dark(7.0, 1.6));
}

TEST_F(ReportPdfTest, NoReadingsGiveOnePageWithTheHeaderAndFooter) {
    const QString pdf = folder_.filePath("empty.pdf");
    writeReport(dataFile(0), pdf);
    // With no rows the report still makes one page rather than none.
    EXPECT_EQ(PdfReadBack::info(pdf)["Pages"], "1");
    const QString text = PdfReadBack::pageText(pdf, 1);
    EXPECT_TRUE(text.contains("Vantrel Report:"));
    EXPECT_TRUE(text.contains("Page # 1"));
}

TEST_F(ReportPdfTest, EachRunPrintsTheNameOfItsTime) {
    const QString file = dataFile(1);
    // Each writeReport reads the name at the time it is called: the first report gets an empty
    // name, the second "Sam".
    App::instance().myName = "";
    writeReport(file, folder_.filePath("unnamed.pdf"));
    App::instance().myName = "Sam";
    writeReport(file, folder_.filePath("sam.pdf"));
    EXPECT_FALSE(PdfReadBack::pageText(folder_.filePath("unnamed.pdf"), 1).contains("Sam"));
    EXPECT_TRUE(PdfReadBack::pageText(folder_.filePath("sam.pdf"), 1).contains("Name: Sam"));
}

TEST_F(ReportPdfTest, AFailureLeavesTheTargetAsItWasAndNoTemporaryFile) {
    const QString file = dataFile(2);
    const QString target = folder_.filePath("kept.pdf");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the user's earlier report");
    }
    // Rows without the report's columns fail while the pages are drawn.
    EXPECT_THROW(writeReport(file, target, "SELECT ID, DateTime FROM Tracking"), DatabaseException);
    EXPECT_EQ(folderEntries(), (QStringList{"Vantrel.sqlite", "kept.pdf"}));
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "the user's earlier report");

    // A folder that does not exist cannot take the file.
    EXPECT_THROW(writeReport(file, folder_.filePath("missing/report.pdf")), IOException);
    // The failed write does not create the missing parent folder.
    EXPECT_FALSE(QFileInfo::exists(folder_.filePath("missing")));
}

}  // namespace

namespace {

// Counts this process's open descriptors whose /proc link points at the file. The paths are
// compared as strings, so the file must be named by the same path the link shows.
int handlesOn(const QString& file) {
    int count = 0;
    for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == file) ++count;
    return count;
}

TEST_F(ReportPdfTest, TheCommandsConnectionIsClosedWhenItsScopeEndsAlsoOnAFailure) {
    const QString file = dataFile(3);
    EXPECT_THROW(writeReport(file, folder_.filePath("missing/report.pdf")), IOException);
    // No descriptor on the data file stays open after a thrown write or a normal one: the database
    // in writeReport lets it go when it leaves scope.
    EXPECT_EQ(handlesOn(file), 0);
    writeReport(file, folder_.filePath("report.pdf"));
    EXPECT_EQ(handlesOn(file), 0);
}

}  // namespace
