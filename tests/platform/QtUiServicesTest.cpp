// The desktop's web browser and PDF viewer are reached through xdg-open, which is not waited for:
// one that finds nothing to show the page or file with is told once it has ended, and one that
// cannot be started at all answers false at once.
#include "platform/ui/QtUiServices.h"
#include "tests/support/Wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The desktop's services with their message boxes recorded rather than shown.
class MessageRecordingServices : public ui::QtUiServices {
public:
    void messageBox(const QString& text) override { messages << text; }
    QStringList messages;
};

// While it lives, the PATH holds only a folder whose xdg-open ends with `exitCode`, or none at all.
class FakeOpener {
public:
    explicit FakeOpener(std::optional<int> exitCode) : path_(qgetenv("PATH")) {
        if (exitCode) {
            QFile script(folder_.filePath("xdg-open"));
            EXPECT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nexit " + QByteArray::number(*exitCode) + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(folder_.path()));
    }
    ~FakeOpener() { qputenv("PATH", path_); }

private:
    QTemporaryDir folder_;
    QByteArray path_;
};

// Every opener started has ended, and what its end calls has run.
bool openersEnded() {
    return waitUntil(
        [] {
            for (const QProcess* opener : QCoreApplication::instance()->findChildren<QProcess*>())
                if (opener->state() != QProcess::NotRunning) return false;
            return true;
        },
        60000);
}

TEST(QtUiServicesTest, ABrowserOrViewerThatCannotShowThePageOrFileIsTold) {
    const QString pdf = QDir(QDir::tempPath()).filePath("report.pdf");
    const struct {
        std::optional<int> exitCode;
        bool started;
        QStringList messages;
    } cases[] = {
        {0, true, {}},
        {3, true,
         {"No web browser could be started to show https://vantrel.example.org.",
          "No PDF viewer could be started to show " + QDir::toNativeSeparators(pdf) + "."}},
        {std::nullopt, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitCode ? "xdg-open ends with " + std::to_string(*c.exitCode) : "no xdg-open");
        const FakeOpener opener(c.exitCode);
        MessageRecordingServices services;
        // One opener after the other: each tells its failure when its own process ends.
        EXPECT_EQ(services.openWebPage("https://vantrel.example.org"), c.started);
        ASSERT_TRUE(openersEnded());
        EXPECT_EQ(services.openInPdfViewer(pdf), c.started);
        ASSERT_TRUE(openersEnded());
        EXPECT_EQ(services.messages, c.messages);
    }
}

}  // namespace
