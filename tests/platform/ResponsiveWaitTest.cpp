// A caller waits for a job's work without freezing its thread: the work's result or failure
// comes back to the caller, the event loop runs meanwhile while the user's input goes nowhere,
// and a wait is told only once it has lasted long enough to be noticed.
#include "platform/Exceptions.h"
#include "platform/ui/ResponsiveWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <future>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

void typeKey(QWidget* widget, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

TEST(ResponsiveWaitTest, TheCallerGetsTheWorksResultOrItsFailure) {
    ResponsiveWait wait;
    EXPECT_EQ(wait.run([] { return 42; }), 42);
    EXPECT_THROW(wait.run([]() -> int { throw DatabaseException(5, "database is locked"); }), DatabaseException);
    EXPECT_THROW(wait.run([] { throw std::runtime_error("a library failed"); }), std::runtime_error);
    EXPECT_FALSE(wait.busy());
}

TEST(ResponsiveWaitTest, AWorkThatEndsBeforeItIsNoticedIsNotTold) {
    ResponsiveWait wait(std::chrono::hours(1));
    int told = 0;
    QObject::connect(&wait, &ResponsiveWait::longWait, [&] { ++told; });
    wait.run([] {});
    EXPECT_EQ(told, 0);
}

// With the grace it is given by default, a wait is told once it has lasted that long: the work
// ends only once the wait was told, so a wait never told fails. The grace is a lower bound that a
// slow machine only makes later; it is checked less a tenth, twice what Qt's coarse timers may
// fire early.
TEST(ResponsiveWaitTest, AWaitIsToldOnceItHasLastedItsGraceAndNotBefore) {
    ResponsiveWait wait;
    std::promise<void> told;
    QList<bool> waits;
    QElapsedTimer clock;
    qint64 toldAfterMs = -1;
    QObject::connect(&wait, &ResponsiveWait::longWait, [&](bool waiting) {
        waits << waiting;
        if (!waiting) return;
        toldAfterMs = clock.elapsed();
        told.set_value();
    });
    clock.start();
    wait.run([ended = told.get_future().share()] { ended.wait_for(std::chrono::minutes(1)); });
    EXPECT_EQ(waits, (QList<bool>{true, false}));
    const auto grace = std::chrono::milliseconds(ResponsiveWait::kNoticeable).count();
    EXPECT_GE(toldAfterMs, grace - grace / 10);
}

TEST(ResponsiveWaitTest, DuringALongWaitTheEventLoopRunsAndInputGoesNowhere) {
    ResponsiveWait wait(std::chrono::milliseconds(0));
    QLineEdit field;
    field.show();
    std::promise<void> release;
    QList<bool> told;
    bool busyWhenTold = false;
    // Told by a timer, from the event loop that runs during the wait.
    QObject::connect(&wait, &ResponsiveWait::longWait, [&](bool waiting) {
        told << waiting;
        if (!waiting) return;
        busyWhenTold = wait.busy();
        typeKey(&field, Qt::Key_X, "x");
        release.set_value();
    });
    wait.run([ended = release.get_future().share()] { ended.wait(); });
    EXPECT_EQ(told, (QList<bool>{true, false}));
    EXPECT_TRUE(busyWhenTold);
    EXPECT_EQ(field.text(), "");
    typeKey(&field, Qt::Key_X, "x");
    EXPECT_EQ(field.text(), "x");
}

// A dialog opened from the event loop during the wait (a failure told by a timer) holds the
// wait until it is answered: the input comes back when the work ends, not when the wait returns.
TEST(ResponsiveWaitTest, ADialogOpenedDuringTheWaitIsAnsweredOnceTheWorkHasEnded) {
    ResponsiveWait wait(std::chrono::milliseconds(0));
    QLineEdit answer;
    answer.show();
    std::promise<void> release;
    bool answered = false;
    QObject::connect(&wait, &ResponsiveWait::longWait, [&](bool waiting) {
        if (!waiting) return;
        release.set_value();
        QEventLoop dialog;
        QTimer typing;
        QObject::connect(&typing, &QTimer::timeout, [&] {
            typeKey(&answer, Qt::Key_Y, "y");
            if (!answer.text().isEmpty()) dialog.quit();
        });
        typing.start(0);
        QTimer::singleShot(60000, &dialog, &QEventLoop::quit);  // a bound on a failing test
        dialog.exec();
        answered = !answer.text().isEmpty();
    });
    wait.run([ended = release.get_future().share()] { ended.wait(); });
    EXPECT_TRUE(answered);
}

}  // namespace
