// A report or an export written onto a file system that fills up: the message names the
// user's file and the cause, the old file stays as it was and nothing else is left.
#include "platform/Exceptions.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/MemoryRowSet.h"
#include "platform/xlsx/PackageCheck.h"
#include "reports/PdfReportFile.h"
#include "reports/ReportFitness.h"
#include "reports/TrackingWorkbook.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempHome.h"
#include "tests/support/TemporaryFolderSetTo.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

constexpr qint64 PageBytes = SmallFileSystem::PageBytes;
qint64 pagesOf(qint64 bytes) { return SmallFileSystem::pagesOf(bytes); }

const QByteArray OldContent = "the user's earlier file";

class ReportFileFaultTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scratch_.isValid()); }

    static MemoryRowSet readings(int count) {
        using namespace ColumnTypes;
        QVector<QVariantList> rows;
        const QDateTime first(QDate(2026, 1, 1), QTime(6, 0));
        for (int i = 0; i < count; ++i)
            rows.append({i + 1, first.addSecs(60 * i).toString("yyyy-MM-dd HH:mm:ss"), i + 0.25, "Distance Miles",
                         "Running", "High", QStringLiteral("Reading %1").arg(i)});
        return MemoryRowSet({"ID", "DateTime", "Amount", "MeasureType", "Activity", "Intensity", "Comment"},
                            {Integer, Text, Double, Text, Text, Text, Text}, rows);
    }

    // Writes the report of `count` readings; the failure's message, empty when it was written.
    static QString failureOfPdf(int count, const QString& target, const QString& title = "Vantrel PDF Report") {
        MemoryRowSet rows = readings(count);
        ReportFitness report;
        try {
            PdfReportFile::write(report, rows, target, title, "Vantrel");
        } catch (const IOException& e) {
            return e.Message();
        }
        return {};
    }

    // How many bytes Qt's writer gives the report's pages, before anything is added to them.
    static qint64 drawnSize(int count, const QString& title) {
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QSizeF(PdfReportFile::PageWidthPoints, PdfReportFile::PageHeightPoints),
                                     QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(title);
        MemoryRowSet rows = readings(count);
        ReportFitness report;
        report.Run(rows, writer);
        return pdf.size();
    }

    // Exports `count` readings to `target`; the failure's message, empty when it was written.
    static QString failureOfWorkbook(int count, const QString& target) {
        MemoryRowSet rows = readings(count);
        try {
            TrackingWorkbook workbook(target, "Robin Example");
            workbook.addReadings(rows);
            workbook.save();
        } catch (const IOException& e) {
            return e.Message();
        }
        return {};
    }

    static void writeOld(const QString& target) { ASSERT_TRUE(TempHome::writeFile(target, OldContent)); }
    // The old file as it was, alone in its folder.
    static void expectOldAlone(const QString& target) {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), OldContent);
        const QDir folder = QFileInfo(target).absoluteDir();
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(target).fileName()})
            << "a temporary file was left";
    }

    QTemporaryDir scratch_;
    ScopedRecordingUi ui_;  // a fixed clock: every run draws the same bytes
};

// Pages fill the disk long before the report's last page: the new page fails for want of room.
TEST_F(ReportFileFaultTest, AFullDiskWhileThePagesAreDrawnNamesTheReportAndTheCause) {
    constexpr int Readings = 2000;
    SmallFileSystem disk(1 + pagesOf(drawnSize(Readings, "Vantrel PDF Report")) / 2);  // the old report and half the new one
    SKIP_UNLESS_MOUNTED(disk);
    const QString target = disk.filePath("report.pdf");
    writeOld(target);
    EXPECT_EQ(failureOfPdf(Readings, target).toStdString(),
              ("The PDF report " + QDir::toNativeSeparators(target) + " could not be written: No space left on device.")
                  .toStdString());
    expectOldAlone(target);
}

// The drawn pages fit on the disk, the author added to them does not: the title, which the
// writer stores with a fixed number of bytes a character, fills the pages' last disk page.
TEST_F(ReportFileFaultTest, AFullDiskWhenTheAuthorIsAddedNamesTheReportAndTheCause) {
    constexpr int Readings = 50;
    const QString base = "Vantrel PDF Report ";
    const qint64 plain = drawnSize(Readings, base);
    const qint64 perCharacter = drawnSize(Readings, base + 'x') - plain;
    ASSERT_GT(perCharacter, 0);
    const qint64 roomLeft = (PageBytes - plain % PageBytes) % PageBytes;
    const QString title = base + QString(qMax<qint64>(0, roomLeft - 16) / perCharacter, 'x');
    const qint64 drawn = drawnSize(Readings, title);
    ASSERT_LT(pagesOf(drawn), pagesOf(drawn + 64)) << "the drawn pages leave room for the author";

    SmallFileSystem disk(1 + pagesOf(drawn));  // the old report and the drawn pages
    SKIP_UNLESS_MOUNTED(disk);
    const QString target = disk.filePath("report.pdf");
    writeOld(target);
    EXPECT_EQ(failureOfPdf(Readings, target, title).toStdString(),
              ("The PDF report " + QDir::toNativeSeparators(target) + " could not be written: No space left on device.")
                  .toStdString());
    expectOldAlone(target);
}

// A limit on the size of the process's files stops a write as exactly as a full disk, without
// root: at half the drawn pages the drawing fails, at all of them the author's update.
TEST_F(ReportFileFaultTest, AFileSizeLimitStopsTheDrawingOrTheAuthorWithItsCause) {
    constexpr int Readings = 2000;
    const qint64 drawn = drawnSize(Readings, "Vantrel PDF Report");
    for (const qint64 limit : {drawn / 2, drawn}) {
        const QString folder = scratch_.filePath(QString::number(limit));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + "/report.pdf";
        writeOld(target);
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old;
        limited.rlim_cur = rlim_t(limit);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const QString failure = failureOfPdf(Readings, target);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(failure.toStdString(),
                  ("The PDF report " + QDir::toNativeSeparators(target) + " could not be written: File too large.")
                      .toStdString())
            << "limit " << limit << " of " << drawn;
        expectOldAlone(target);
    }
}

TEST_F(ReportFileFaultTest, AFullDiskForTheWorkbookNamesTheChosenFileNotItsTemporaryOne) {
    SmallFileSystem disk(2);  // the old export and one page more
    SKIP_UNLESS_MOUNTED(disk);
    const QString target = disk.filePath("Vantrel.xlsx");
    writeOld(target);
    EXPECT_EQ(failureOfWorkbook(5000, target).toStdString(),
              ("Writing the workbook " + QDir::toNativeSeparators(target) + ": No space left on device.").toStdString());
    expectOldAlone(target);
}

// The rows go to the temporary folder first, and closing copies them there once more before
// they are packed into the file: when that folder fills up, while the rows stream or while
// they are copied, the message names it, not the target's disk, which has room.
TEST_F(ReportFileFaultTest, AFullTemporaryFolderIsNamedNotTheTargetsDisk) {
    constexpr int Readings = 5000;
    const QString written = scratch_.filePath("measured.xlsx");
    ASSERT_EQ(failureOfWorkbook(Readings, written), "");
    const qint64 sheetPages = pagesOf(PackageCheck::sheetPartSizes(written, 1)[0]);
    ASSERT_TRUE(QFile::remove(written));
    const QString target = scratch_.filePath("Vantrel.xlsx");
    writeOld(target);
    struct Case {
        qint64 pages;
        const char* reason;
    };
    const Case cases[] = {
        {2, ": No space left on device."},                   // the rows do not fit
        {sheetPages * 3 / 2, ", which may be full."},        // the rows fit, their copy does not
    };
    for (const Case& c : cases) {
        SmallFileSystem temporary(c.pages);
        SKIP_UNLESS_MOUNTED(temporary);
        const QString folder = QDir(temporary.path()).canonicalPath();
        {
            TemporaryFolderSetTo set(folder);
            EXPECT_EQ(failureOfWorkbook(Readings, target).toStdString(),
                      ("Writing the workbook " + QDir::toNativeSeparators(target) +
                       ": its rows could not be stored in the temporary folder " + QDir::toNativeSeparators(folder) +
                       c.reason)
                          .toStdString())
                << c.pages << " pages";
        }
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        expectOldAlone(target);
        // The failed export gave the folder its room back: a small one goes through.
        {
            TemporaryFolderSetTo set(folder);
            EXPECT_EQ(failureOfWorkbook(4, target).toStdString(), "") << c.pages << " pages";
        }
        writeOld(target);
    }
}

}  // namespace
