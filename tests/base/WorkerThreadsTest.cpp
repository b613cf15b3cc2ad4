// The worker threads for blocking work: bounded, a stalled work holds only its own thread,
// results come back on the owner's thread, and the owner's end neither waits for a stalled
// work nor lets its result run.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "base/qt/QtWorkerThreads.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/WaitUntil.h"

namespace vek {
namespace {

using testing::WaitUntil;

// Holds every work that passes through it until opened.
class Gate {
public:
    void PassOrWait() {
        std::unique_lock lock(mutex_);
        ++held_;
        opened_.wait(lock, [&] { return open_; });
        --held_;
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    int Held() {
        std::lock_guard lock(mutex_);
        return held_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    int held_ = 0;
};

TEST(WorkerThreads, AtMostTheBoundRunAndResultsComeBackOnTheOwnersThread) {
    TestApp();
    auto gate = std::make_shared<Gate>();
    QtWorkerThreads workers(2);
    int done = 0;
    bool allOnOwner = true;
    std::atomic<int> offOwner = 0;
    QThread* const owner = QThread::currentThread();
    for (int i = 0; i < 3; ++i) {
        workers.Run(
            [gate, owner, &offOwner] {
                if (QThread::currentThread() != owner) ++offOwner;
                gate->PassOrWait();
            },
            [&, owner] {
                allOnOwner = allOnOwner && QThread::currentThread() == owner;
                ++done;
            });
    }
    ASSERT_TRUE(WaitUntil([&] { return gate->Held() == 2; }));
    EXPECT_EQ(workers.Threads(), 2);
    EXPECT_EQ(done, 0);

    gate->Open();
    ASSERT_TRUE(WaitUntil([&] { return done == 3; }));
    EXPECT_TRUE(allOnOwner);
    EXPECT_EQ(offOwner, 3);
    // Idle threads end.
    EXPECT_TRUE(WaitUntil([&] { return workers.Threads() == 0; }));
}

TEST(WorkerThreads, AStalledWorkHoldsOnlyItsOwnThread) {
    TestApp();
    auto stalled = std::make_shared<Gate>();
    QtWorkerThreads workers(2);
    int done = 0;
    workers.Run([stalled] { stalled->PassOrWait(); }, [&] { ++done; });
    ASSERT_TRUE(WaitUntil([&] { return stalled->Held() == 1; }));
    for (int i = 0; i < 3; ++i) workers.Run([] {}, [&] { ++done; });
    EXPECT_TRUE(WaitUntil([&] { return done == 3; }));
    stalled->Open();
    EXPECT_TRUE(WaitUntil([&] { return done == 4; }));
}

TEST(WorkerThreads, TheOwnersEndWaitsForNoWorkAndDropsItsResult) {
    TestApp();
    auto gate = std::make_shared<Gate>();
    auto token = std::make_shared<int>(0);  // held by the work until it is done with
    bool stalledDone = false;
    auto workers = std::make_unique<QtWorkerThreads>(1);
    workers->Run([gate, token] { gate->PassOrWait(); }, [&] { stalledDone = true; });
    ASSERT_TRUE(WaitUntil([&] { return gate->Held() == 1; }));
    workers.reset();  // returns with the work still stalled

    gate->Open();
    ASSERT_TRUE(WaitUntil([&] { return token.use_count() == 1; }));
    // A result posted by then would run before this later one.
    QtWorkerThreads later(1);
    bool laterDone = false;
    later.Run([] {}, [&] { laterDone = true; });
    ASSERT_TRUE(WaitUntil([&] { return laterDone; }));
    EXPECT_FALSE(stalledDone);
}

}  // namespace
}  // namespace vek
