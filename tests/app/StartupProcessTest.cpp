#include "tests/support/TempHome.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Whether the process holds `file` open, as the program does once its window has opened its data file.
bool holdsOpen(qint64 pid, const QString& file) {
    const QString target = QFileInfo(file).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& descriptor : descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (descriptor.symLinkTarget() == target) return true;
    return false;
}

// The real program, started with an empty HOME, provisions the data file from
// the template that ships beside it and opens its window.
TEST(StartupProcessTest, AFirstStartCopiesTheTemplateIntoDocuments) {
    QTemporaryDir home;
    QDir(home.path()).mkdir("Documents");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.remove("XDG_CONFIG_HOME");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VANTREL_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted());
    const QString dataFile = home.path() + "/Documents/Vantrel/Vantrel.sqlite";
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(dataFile); }, 10000));
    EXPECT_TRUE(waitUntil(
        [&] { return program.state() != QProcess::Running || holdsOpen(program.processId(), dataFile); }, 10000));
    EXPECT_EQ(program.state(), QProcess::Running);  // it is still up, showing its window
    program.kill();
    program.waitForFinished();
    EXPECT_EQ(TempHome::readFile(dataFile), TempHome::readFile(TempHome::builtResources() + "/Vantrel.sqlite"));
}

// The program opens only its SQLite file: no server's client library is loaded with it.
TEST(StartupProcessTest, TheProgramLinksNoServerClientLibrary) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(VANTREL_EXECUTABLE)});
    ASSERT_TRUE(ldd.waitForFinished());
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains("libsqlite3")) << libraries.toStdString();
    for (const char* server : {"libpq", "libmariadb", "libmysqlclient", "libodbc"})
        EXPECT_FALSE(libraries.contains(server)) << server;
}

}  // namespace
