// The PDF report file as other readers see it, and the check that a written file is whole.
#include "platform/Exceptions.h"
#include "platform/db/ColumnTypes.h"
#include "platform/db/MemoryRowSet.h"
#include "reports/PdfFileCheck.h"
#include "reports/PdfReportFile.h"
#include "reports/ReportFitness.h"
#include "tests/support/PdfReadBack.h"

#include <gtest/gtest.h>
#include <qpdf/QPDFJob.hh>
#include <qpdf/QPDFLogger.hh>

#include <QFile>
#include <QTemporaryDir>

#include <sstream>

namespace {

// qpdf's own check of the whole file: its structure, its page tree and every stream decoded.
// The exit code: 0 for a sound file, 3 with warnings, 2 with errors.
int qpdfCheck(const QString& pdf, std::string& report) {
    // One stream takes both qpdf's normal and error output, so the report holds every line of the
    // check.
    std::ostringstream out;
    auto logger = QPDFLogger::create();
    logger->setOutputStreams(&out, &out);
    QPDFJob job;
    job.setLogger(logger);
    const std::string path = QFile::encodeName(pdf).toStdString();
    const char* arguments[] = {"qpdf", "--check", path.c_str(), nullptr};
    try {
        // Parsing the arguments and running the job can both throw, and the catch keeps what was
        // written so far and adds the exception's text.
        job.initializeFromArgv(arguments);
        job.run();
    } catch (const std::exception& e) {
        report = out.str() + e.what();
        // A thrown failure counts as an error, 2, so the caller's expectation of 0 fails and
        // prints the report.
        return QPDFJob::EXIT_ERROR;
    }
    report = out.str();
    return job.getExitCode();
}

class PdfFileCheckTest : public testing::Test {
protected:
    // A failing ASSERT here ends the test before any file is written into an unusable folder.
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // A report of `count` readings, 39 to a page.
    QString writeReport(int count, const QString& title = "Vantrel PDF Report", const QString& author = "Vantrel") {
        QVector<QVariantList> values;
        for (int i = 0; i < count; ++i)
            values.append({i + 1, QString("2026-02-01 07:%1:00").arg(i % 60, 2, 10, QChar('0')), i, "Steps", "Walking",
                           "Low", "Reading"});
        using namespace ColumnTypes;
        MemoryRowSet rows({"ID", "DateTime", "Amount", "MeasureType", "Activity", "Intensity", "Comment"},
                          {Integer, Text, Integer, Text, Text, Text, Text}, values);
        ReportFitness report;
        const QString pdf = folder_.filePath("report.pdf");
        // Each call writes the same report.pdf, replacing the one before.
        PdfReportFile::write(report, rows, pdf, title, author);
        return pdf;
    }

    QByteArray bytesOf(const QString& path) const {
        QFile file(path);
        // The helper returns a value, so it uses EXPECT rather than ASSERT, and a failed open
        // yields empty bytes.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QString copyWith(const QByteArray& bytes) const {
        // Every copy goes to copy.pdf and truncates it, so each case checks only its own bytes.
        const QString path = folder_.filePath("copy.pdf");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder_;
};

TEST_F(PdfFileCheckTest, TheAuthorAddedToTheDrawnPagesIsReadByOtherReadersAndQpdfFindsNoFault) {
    const QString title = QString::fromUtf8("Übungen (März) \\ 后面");
    const QString author = QString::fromUtf8("Zoë 后 (\"Vantrel\")");
    // At 39 to a page, 100 readings give 39, 39 and 22 rows, which is the three pages the checks
    // below expect.
    const QString pdf = writeReport(100, title, author);
    std::string report;
    EXPECT_EQ(qpdfCheck(pdf, report), 0) << report;
    const auto info = PdfReadBack::info(pdf);
    EXPECT_EQ(info["Title"], title);
    EXPECT_EQ(info["Author"], author);
    EXPECT_EQ(info["Pages"], "3");
    EXPECT_NO_THROW(PdfFileCheck::checkWhole(pdf, 3));
}

TEST_F(PdfFileCheckTest, AFileCutShortHoldingAHoleOrOtherPagesIsRefused) {
    const QByteArray whole = bytesOf(writeReport(100));
    // The first end mark ends the file as drawn. The 6 covers its five characters and the byte
    // after them, so the cut case below keeps 40 bytes of what follows.
    const qsizetype drawnEnd = whole.indexOf("%%EOF") + 6;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"its end mark cut", whole.chopped(3)},
        {"the author's update cut off", whole.left(drawnEnd + 40)},
        {"cut in half", whole.left(whole.size() / 2)},
        {"a hole in the pages", whole.left(whole.size() / 3) + whole.mid(whole.size() / 3 + 100)},
        {"no PDF at all", QByteArray(4000, 'x')},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases)
        EXPECT_THROW(PdfFileCheck::checkWhole(copyWith(c.bytes), 3), IOException) << c.what;
    try {
        // The file is whole and only the count of drawn pages disagrees, so the refusal must name
        // both counts.
        PdfFileCheck::checkWhole(copyWith(whole), 4);
        ADD_FAILURE() << "a file of other pages passed";
    } catch (const IOException& e) {
        EXPECT_EQ(e.Message().toStdString(), "the written file holds 3 pages of the 4 drawn");
    }
}

}  // namespace
