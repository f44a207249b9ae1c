#include "platform/ReplacingFile.h"

#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <unistd.h>

namespace {

// A writer through ReplacingFile in a process of its own (tests/helpers/ReplacingFileWriter).
class Writer {
public:
    Writer(const QString& target, const char* mode) {
        process_.start(VANTREL_REPLACING_FILE_WRITER, {target, mode});
        // The bound only ends a test that fails; the line comes as soon as the file is made.
        while (!process_.canReadLine() && process_.waitForReadyRead(60000)) {
        }
        path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~Writer() {
        process_.kill();
        process_.waitForFinished();
    }
    QString path() const { return path_; }
    // The writer dies where it stands, as a killed Vantrel does.
    void kill() {
        process_.kill();
        process_.waitForFinished();
    }
    // The writer ends as it should.
    bool finish() {
        process_.closeWriteChannel();
        return process_.waitForFinished(60000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

private:
    QProcess process_;
    QString path_;
};

// The names in a folder, in order, as one line.
std::string entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names.join("  ").toStdString();
}

// A report, an export or a backup killed mid-write leaves its hidden part file beside its
// target. The next write into that folder, by a Vantrel started after it, removes such
// leftovers: only files of the pattern, and none that a writer still holds.
TEST(ReplacingFileLeftovers, TheNextWriteRemovesWhatKilledWritersLeftAndNothingElse) {
    QTemporaryDir folder;
    QStringList leftovers;
    for (const char* name : {"report.pdf", "Vantrel.xlsx", "Vantrel.sqlite"}) {
        Writer killed(folder.filePath(name), "hold");
        ASSERT_TRUE(QFileInfo(killed.path()).fileName().startsWith(QStringLiteral(".%1.part-").arg(name)))
            << killed.path().toStdString();
        killed.kill();
        ASSERT_TRUE(QFileInfo::exists(killed.path()));
        leftovers << killed.path();
    }
    // A writer at work since before the next write started.
    Writer working(folder.filePath("other.pdf"), "hold");
    ASSERT_TRUE(QFileInfo::exists(working.path()));

    // Files that only look like leftovers.
    const QStringList others = {"report.pdf.part-0123abcd",     ".report.pdf.part-0123abc",  ".report.pdf.part-0123ABCD",
                                ".report.pdf.part-0123abcd.pdf", ".part-0123abcd",            "notes.txt"};
    for (const QString& name : others) ASSERT_TRUE(TempHome::writeFile(folder.filePath(name), "kept"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(".folder.pdf.part-0123abcd"));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(TempHome::writeFile(elsewhere.filePath("linked"), "kept"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("linked"), folder.filePath(".link.pdf.part-0123abcd")));
    QStringList foreign;
    if (::geteuid() == 0) {
        // Another user's leftover is that user's own business.
        foreign << folder.filePath(".theirs.pdf.part-0123abcd");
        ASSERT_TRUE(TempHome::writeFile(foreign[0], "kept"));
        ASSERT_EQ(::chown(QFile::encodeName(foreign[0]).constData(), 65534, 65534), 0);
    }

    Writer next(folder.filePath("report.pdf"), "commit");
    ASSERT_TRUE(next.finish());
    EXPECT_EQ(TempHome::readFile(folder.filePath("report.pdf")), "written");
    for (const QString& leftover : leftovers) EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();

    QStringList expected = others;
    expected << "report.pdf" << ".folder.pdf.part-0123abcd" << ".link.pdf.part-0123abcd"
             << QFileInfo(working.path()).fileName();
    for (const QString& path : foreign) expected << QFileInfo(path).fileName();
    expected.sort();
    EXPECT_EQ(entries(folder.path()), expected.join("  ").toStdString());
    EXPECT_EQ(TempHome::readFile(elsewhere.filePath("linked")), "kept");

    // The writer at work ends as it should, and takes its file away.
    ASSERT_TRUE(working.finish());
    EXPECT_FALSE(QFileInfo::exists(working.path()));
}

}  // namespace
