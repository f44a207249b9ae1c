// A report or an export written onto a file system that fills up: the message names the
// user's file and the cause, the old file stays as it was and nothing else is left.
#include "app/App.h"
#include "platform/Exceptions.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/MemoryRowSet.h"
#include "reports/PdfReportFile.h"
#include "reports/ReportFitness.h"
#include "reports/TrackingWorkbook.h"
#include "tests/support/RecordingUiServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr qint64 PageBytes = 4096;  // a tmpfs hands out its room in pages of this size
qint64 pagesOf(qint64 bytes) { return (bytes + PageBytes - 1) / PageBytes; }

// A tmpfs of `pages` pages mounted over a new folder while the test runs. Only root may mount.
class SmallFileSystem {
public:
    explicit SmallFileSystem(qint64 pages) {
        const QByteArray options = "size=" + QByteArray::number(pages * PageBytes);
        mounted_ = ::geteuid() == 0 && folder_.isValid() &&
                   ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           options.constData()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    QString filePath(const QString& name) const { return folder_.filePath(name); }
    QStringList entries() const {
        return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

const QByteArray OldContent = "the user's earlier file";

class ReportFileFaultTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.isValid());
        App::instance().myName = "Robin Example";
    }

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

    // The size of the report's file as its pages were drawn, and as it was finished with its author.
    struct Sizes {
        qint64 drawn = 0;
        qint64 finished = 0;
    };
    Sizes sizesOf(int count, const QString& title) const {
        const QString pdf = scratch_.filePath("measure.pdf");
        EXPECT_EQ(failureOfPdf(count, pdf, title), QString());
        QFile file(pdf);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The drawn file ends at its first end mark; the author's update follows it.
        return {bytes.indexOf("%%EOF\n") + 6, bytes.size()};
    }

    static void writeOld(const QString& target) {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write(OldContent), OldContent.size());
    }
    static void expectOldAlone(const SmallFileSystem& disk, const QString& target) {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), OldContent);
        EXPECT_EQ(disk.entries(), QStringList{QFileInfo(target).fileName()}) << "a temporary file was left";
    }

    QTemporaryDir scratch_;
    ScopedRecordingUi ui_;  // its fixed clock prints the same date, so every run draws the same bytes
};

#define SKIP_UNLESS_MOUNTED(disk) \
    if (!(disk).mounted()) GTEST_SKIP() << "a tmpfs can be mounted by root only"

// Pages fill the disk long before the report's last page: the new page fails for want of room.
TEST_F(ReportFileFaultTest, AFullDiskWhileThePagesAreDrawnNamesTheReportAndTheCause) {
    constexpr int Readings = 2000;
    const Sizes sizes = sizesOf(Readings, "Vantrel PDF Report");
    SmallFileSystem disk(1 + pagesOf(sizes.drawn) / 2);  // the old report and half the new one
    SKIP_UNLESS_MOUNTED(disk);
    const QString target = disk.filePath("report.pdf");
    writeOld(target);
    EXPECT_EQ(failureOfPdf(Readings, target).toStdString(),
              ("The PDF report " + QDir::toNativeSeparators(target) + " could not be written: No space left on device.")
                  .toStdString());
    expectOldAlone(disk, target);
}

// The drawn file fits, the author's update does not: the title is made just long enough for
// the drawn file to end in the last page the disk has room for.
TEST_F(ReportFileFaultTest, AFullDiskWhenTheAuthorIsAddedNamesTheReportAndTheCause) {
    constexpr int Readings = 50;
    QString title;
    Sizes sizes;
    for (int extra = 0; extra < int(PageBytes); extra += 16) {
        title = "Vantrel PDF Report " + QString(extra, 'x');
        sizes = sizesOf(Readings, title);
        if (pagesOf(sizes.drawn) < pagesOf(sizes.finished)) break;
    }
    ASSERT_LT(pagesOf(sizes.drawn), pagesOf(sizes.finished)) << "no title ends the drawn file before a page";
    ASSERT_EQ(sizesOf(Readings, title).drawn, sizes.drawn) << "the report's bytes differ from run to run";

    SmallFileSystem disk(1 + pagesOf(sizes.drawn));
    SKIP_UNLESS_MOUNTED(disk);
    const QString target = disk.filePath("report.pdf");
    writeOld(target);
    EXPECT_EQ(failureOfPdf(Readings, target, title).toStdString(),
              ("The PDF report " + QDir::toNativeSeparators(target) + " could not be written: No space left on device.")
                  .toStdString());
    expectOldAlone(disk, target);
}

TEST_F(ReportFileFaultTest, AFullDiskForTheWorkbookNamesTheChosenFileNotItsTemporaryOne) {
    SmallFileSystem disk(2);  // the old export and one page more
    SKIP_UNLESS_MOUNTED(disk);
    const QString target = disk.filePath("Vantrel.xlsx");
    writeOld(target);
    MemoryRowSet rows = readings(5000);
    QString failure;
    try {
        TrackingWorkbook workbook(target, "Robin Example");
        workbook.addReadings(rows);
        workbook.save();
    } catch (const IOException& e) {
        failure = e.Message();
    }
    EXPECT_EQ(failure.toStdString(),
              ("Writing the workbook " + QDir::toNativeSeparators(target) + ": No space left on device.").toStdString());
    expectOldAlone(disk, target);
}

}  // namespace
