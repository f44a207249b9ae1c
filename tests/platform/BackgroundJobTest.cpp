// Work off the window's thread: its end comes back on the owner's thread with its result or a
// failure of any type; a stopped job waits at most a step of its work and hands nothing back,
// and a statement of a cancelled job stops at its next step, however early the cancel came.
#include "platform/BackgroundJob.h"
#include "platform/JobThreads.h"
#include "platform/db/RowSet.h"
#include "platform/db/SQLiteCancel.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/Exceptions.h"
#include "tests/support/EmptyDatabaseFile.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(BackgroundJobTest, TheEndComesBackOnTheOwnersThreadWithTheResultOrAFailureOfAnyType) {
    const struct {
        const char* what;
        std::function<int()> work;
        QString told;
    } cases[] = {
        {"a result", [] { return 42; }, "42"},
        {"our failure", []() -> int { throw DatabaseException(5, "database is locked"); }, "database is locked"},
        {"a library's failure", []() -> int { throw std::runtime_error("a library failed"); }, "a library failed"},
        {"memory running out", []() -> int { throw std::bad_alloc(); }, "std::bad_alloc"},
        {"a failure of no known type", []() -> int { throw 7; }, "An unexpected failure stopped the last action."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BackgroundJob job;
        QThread* endedOn = nullptr;
        bool busyAtTheEnd = true;
        QString told;
        job.start([&c](const JobContext&) { return c.work(); },
                  [&](JobEnd<int> end) {
                      endedOn = QThread::currentThread();
                      busyAtTheEnd = job.busy();
                      told = end.failed() ? failureMessage(end.failure()) : QString::number(end.take());
                  });
        EXPECT_TRUE(job.busy());
        ASSERT_TRUE(waitUntil([&] { return endedOn != nullptr; }, 60000));
        EXPECT_EQ(endedOn, QThread::currentThread());
        EXPECT_FALSE(busyAtTheEnd);
        EXPECT_EQ(told, c.told);
    }
}

TEST(BackgroundJobTest, AStoppedJobWaitsForItsStepAndHandsNothingBack) {
    BackgroundJob job;
    int announced = 0;
    QObject::connect(&job, &BackgroundJob::progressed, [&] { ++announced; });
    bool finished = false;
    // What the work holds goes on the owner's thread, where it may touch the owner's objects.
    std::atomic<QThread*> releasedOn = nullptr;
    std::shared_ptr<int> held(new int(0), [&](int* value) {
        releasedOn = QThread::currentThread();
        delete value;
    });
    job.start(
        [held = std::move(held)](const JobContext& context) {
            std::mutex mutex;
            std::condition_variable woken;
            const JobContext::Interrupt wake = context.onCancel([&] {
                const std::lock_guard lock(mutex);
                woken.notify_all();
            });
            context.announce();
            std::unique_lock lock(mutex);
            woken.wait(lock, [&] { return context.cancelled(); });
            context.announce();  // after the cancel: never heard of
        },
        [&](const JobEnd<void>&) { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return announced == 1; }, 60000));
    job.stop();
    EXPECT_FALSE(job.busy());
    ASSERT_TRUE(handlePostedEvents());
    EXPECT_FALSE(finished);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(releasedOn.load(), QThread::currentThread());
}

TEST(BackgroundJobTest, WhatFollowsAWorkMayStartTheNext) {
    BackgroundJob job;
    QList<int> results;
    std::function<void(JobEnd<int>)> next = [&](JobEnd<int> end) {
        results << end.take();
        if (results.size() < 3) job.start([n = int(results.size())](const JobContext&) { return n; }, next);
    };
    job.start([](const JobContext&) { return 0; }, next);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 3 && !job.busy(); }, 60000));
    EXPECT_EQ(results, QList<int>({0, 1, 2}));
}

// A work starts on the thread of an earlier work that ended, which waits for the next: the
// system wakes a waiting thread on a processor idle at that moment, where a new thread may first
// wait behind other work. So does a work started right after a stop, as when a key is typed.
TEST(BackgroundJobTest, AWorkStartsOnTheThreadOfAnEarlierOneThatEnded) {
    BackgroundJob job;
    std::vector<pid_t> ranOn;
    const auto runToItsEnd = [&] {
        bool ended = false;
        job.start([](const JobContext&) { return gettid(); },
                  [&](JobEnd<pid_t> end) {
                      ranOn.push_back(end.take());
                      ended = true;
                  });
        return waitUntil([&] { return ended; }, 60000);
    };
    ASSERT_TRUE(runToItsEnd());
    ASSERT_TRUE(runToItsEnd());
    // A work that runs until it is stopped.
    std::promise<pid_t> stoppedOn;
    job.start(
        [&stoppedOn](const JobContext& context) {
            stoppedOn.set_value(gettid());
            while (!context.cancelled()) std::this_thread::yield();
        },
        [](const JobEnd<void>&) {});
    ranOn.push_back(stoppedOn.get_future().get());
    job.stop();
    ASSERT_TRUE(runToItsEnd());

    EXPECT_NE(ranOn[0], gettid());
    EXPECT_EQ(ranOn, std::vector<pid_t>(4, ranOn[0]));
}

// A thread is among the waiting ones before its work's end is told: a work started by the end
// itself, before anything else could happen, runs on it.
TEST(JobThreadsTest, AThreadWaitsForTheNextWorkBeforeItsWorksEndIsTold) {
    pid_t firstOn = 0;
    std::promise<pid_t> secondOn;
    JobThreads::run([&firstOn] { firstOn = gettid(); },
                    [&] { JobThreads::run([&secondOn] { secondOn.set_value(gettid()); }, [] {}); });
    const pid_t second = secondOn.get_future().get();
    EXPECT_NE(second, gettid());
    EXPECT_EQ(second, firstOn);
}

// SQLite forgets an interrupt that comes before its statement starts: the statement of a
// cancelled job still stops at its next look at the job's flag.
TEST(SQLiteCancelTest, AStatementStartedAfterItsJobWasCancelledStopsAtItsNextLook) {
    QTemporaryDir folder;
    const QString file = emptyDatabaseFile(folder, "rows.sqlite");
    {
        SQLiteDatabase db(file);
        db.ExecuteSQL("CREATE TABLE t (id INTEGER PRIMARY KEY)");
        db.ExecuteSQL("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 20000) "
                      "INSERT INTO t (id) SELECT i FROM k");
    }
    constexpr int kStepsBetweenLooks = 100;
    std::atomic<int> stepped = 0;  // rows the statement looked at
    std::promise<void> ready;
    std::mutex mutex;
    bool cancelled = false;
    std::condition_variable cancelCame;
    std::atomic<bool> interrupted = false;
    BackgroundJob job;
    job.start(
        [&](const JobContext& context) {
            SQLiteDatabase db(file);
            sqlite3* connection = db.handle();
            sqlite3_create_function(
                connection, "stepped", 0, SQLITE_UTF8, &stepped,
                [](sqlite3_context* call, int, sqlite3_value**) {
                    ++*static_cast<std::atomic<int>*>(sqlite3_user_data(call));
                    sqlite3_result_int(call, 0);
                },
                nullptr, nullptr);
            const SQLiteCancel cancel(connection, context, kStepsBetweenLooks);
            // Called by the cancel after the connection's interrupt: the statement starts after both.
            const JobContext::Interrupt release = context.onCancel([&] {
                const std::lock_guard lock(mutex);
                cancelled = true;
                cancelCame.notify_all();
            });
            ready.set_value();
            {
                std::unique_lock lock(mutex);
                cancelCame.wait(lock, [&] { return cancelled; });
            }
            try {
                db.SelectSQL("SELECT COUNT(*) FROM t WHERE stepped() = 1");
            } catch (const DatabaseException&) {
                interrupted = true;
            }
        },
        [](const JobEnd<void>&) {});
    ready.get_future().wait();
    job.stop();
    EXPECT_TRUE(interrupted);
    EXPECT_LE(stepped.load(), kStepsBetweenLooks);  // each row takes a step at least
}

// What a list lets go of on a job thread goes there, once, and soon.
TEST(BackgroundJobTest, WhatIsLetGoGoesOnAnotherThread) {
    std::promise<std::thread::id> releasedOn;
    std::shared_ptr<int> held(new int(0), [&](int* value) {
        releasedOn.set_value(std::this_thread::get_id());
        delete value;
    });
    std::future<std::thread::id> released = releasedOn.get_future();
    JobThreads::letGo(std::move(held));
    EXPECT_FALSE(held);
    EXPECT_NE(released.get(), std::this_thread::get_id());
}

}  // namespace
