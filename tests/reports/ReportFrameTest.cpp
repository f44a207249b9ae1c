/*
 * Checks that a ReportFrame built from a request (a period, the press's time, a name and a data
 * file) draws its PDF on a thread of its own with the request's day and name. The recording clock
 * is set to a different year so that any use of it would show in the text. The reading dated
 * before the period must be left out of the rows.
 */
#include "reports/ReportFrame.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/RecordingUiServices.h"
#include "tests/support/TrackingTable.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include <thread>

namespace {

// The frame's work runs on a thread of its own and takes today and the name from its
// request, never from the clock or the application: the report shows the press's values.
TEST(ReportFrameTest, AReportDrawnOnAnotherThreadShowsTheDayAndNameOfItsPress) {
    QTemporaryDir folder;
    const QString file = folder.filePath("Vantrel.sqlite");
    writeTrackingFile(file, "INSERT INTO Tracking (DateTime, Amount, MeasureType, Activity, Intensity, Comment) VALUES "
                            "('2025-02-10 07:30:00', 5, 'Steps', 'Walking', 'Low', 'in the period'), "
                            "('2025-01-01 07:30:00', 7, 'Steps', 'Walking', 'Low', 'before the period')");
    ScopedRecordingUi ui;
    // The clock is years after the press, so a date taken from it could never match the pressed
    // one.
    ui->clock = QDateTime(QDate(2031, 7, 9), QTime(8, 0));
    const QDate pressed(2025, 3, 5);
    ReportFrame frame({{0, std::nullopt}, QDateTime(pressed, QTime(14, 0)), "Robin Example", file});

    const QString pdf = folder.filePath("report.pdf");
    // It starts as a non-empty value, so the later check for nullopt proves that selectReadings
    // ran and returned no stop reason.
    std::optional<QString> stop = QStringLiteral("not run");
    std::exception_ptr failure;
    // An exception cannot cross the thread's edge by itself: the lambda keeps it in failure, and
    // join() makes the captured locals readable afterwards.
    std::thread([&] {
        try {
            stop = frame.selectReadings();
            frame.writePdf(pdf);
        } catch (...) {
            failure = std::current_exception();
        }
    }).join();
    ASSERT_FALSE(failure);
    EXPECT_EQ(stop, std::nullopt);

    const QString text = PdfReadBack::pageText(pdf, 1);
    EXPECT_TRUE(text.contains(QLocale().toString(pressed, QLocale::ShortFormat))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLocale().toString(ui->clock.date(), QLocale::ShortFormat))) << text.toStdString();
    EXPECT_TRUE(text.contains("Name: Robin Example")) << text.toStdString();
    // Only the February reading falls in the period; the January one is filtered out.
    EXPECT_EQ(PdfReadBack::dateTimes(pdf), QStringList{"2025-02-10 07:30:00"});
}

}  // namespace
