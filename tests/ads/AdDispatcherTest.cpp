/*
 * Tests that AdDispatcher runs posted tasks on its own worker thread, at times set by a simulated
 * clock that moves through Advance. Tasks log "name@milliseconds" into the fixture's list, and the
 * tests compare that list as soon as Advance returns, so they rely on Advance waiting for the
 * tasks that came due.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

#include "ads/AdDispatcher.h"

namespace rb {
namespace {

class AdDispatcherTest : public ::testing::Test {
 protected:
  // Called from inside tasks, hence the lock. Now() reads the running task's due time there, not
  // the end of the step: a task due at 0.3 logs 300 even within Advance(1.0).
  void Record(const std::string& name) {
    std::lock_guard lock(mutex_);
    order_.push_back(name + "@" + std::to_string(std::llround(dispatcher_.Now() * 1000.0)));
    if (!dispatcher_.OnWorker()) offWorker_ = true;
  }
  std::vector<std::string> Order() {
    std::lock_guard lock(mutex_);
    return order_;
  }

  AdDispatcher dispatcher_;
  std::mutex mutex_;
  std::vector<std::string> order_;
  bool offWorker_ = false;
};

TEST_F(AdDispatcherTest, TaskRunsOnWorkerOnlyOnceTheClockReachesItsTime) {
  dispatcher_.Post(0.5, [this] { Record("load"); });
  dispatcher_.Advance(0.4);
  EXPECT_TRUE(Order().empty());
  dispatcher_.Advance(0.1);
  EXPECT_EQ(Order(), (std::vector<std::string>{"load@500"}));
  EXPECT_FALSE(offWorker_);
  EXPECT_NE(dispatcher_.WorkerId(), std::this_thread::get_id());
}

TEST_F(AdDispatcherTest, TaskDueNowWaitsForTheNextAdvance) {
  dispatcher_.Advance(1.0);
  dispatcher_.Post(0.0, [this] { Record("now"); });
  EXPECT_TRUE(Order().empty());
  // A step of zero length moves no time but still releases tasks that are already due.
  dispatcher_.Advance(0.0);
  EXPECT_EQ(Order(), (std::vector<std::string>{"now@1000"}));
}

TEST_F(AdDispatcherTest, RunsInTimeThenPostOrderAndTasksPostRelativeToTheirOwnTime) {
  dispatcher_.Post(0.3, [this] { Record("c"); });
  dispatcher_.Post(0.1, [this] {
    Record("a");
    // Posted when "b" is already queued for 0.1, so it runs after "b" at the same time. The next
    // task counts from this task's time: 0.1 + 0.05 gives 150 ms.
    dispatcher_.Post(0.0, [this] { Record("a-now"); });
    dispatcher_.Post(0.05, [this] { Record("a-later"); });
  });
  dispatcher_.Post(0.1, [this] { Record("b"); });
  dispatcher_.Advance(1.0);
  EXPECT_EQ(Order(),
            (std::vector<std::string>{"a@100", "b@100", "a-now@100", "a-later@150", "c@300"}));
  EXPECT_DOUBLE_EQ(dispatcher_.Now(), 1.0);
}

TEST_F(AdDispatcherTest, ManySmallStepsAddUpExactly) {
  dispatcher_.Post(1.0, [this] { Record("due"); });
  // In plain double arithmetic ten steps of 0.1 sum to 0.9999999999999999, just short of 1.0, so a
  // naive clock would leave the task waiting after the tenth step.
  for (int i = 0; i < 9; ++i) dispatcher_.Advance(0.1);
  EXPECT_TRUE(Order().empty());
  dispatcher_.Advance(0.1);
  EXPECT_EQ(Order().size(), 1u);
}

TEST_F(AdDispatcherTest, InvalidStepIsIgnoredAndInvalidDelayBecomesZeroBothLogged) {
  CaptureLogSink sink;
  auto attached = Log::Attach(sink);
  for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    dispatcher_.Advance(bad);
  }
  EXPECT_EQ(sink.Count("cannot advance the ads clock"), 3);
  EXPECT_DOUBLE_EQ(dispatcher_.Now(), 0.0);
  dispatcher_.Post(-2.0, [this] { Record("clamped"); });
  dispatcher_.Advance(0.0);
  EXPECT_TRUE(sink.Contains("not valid; using 0 s"));
  EXPECT_EQ(Order(), (std::vector<std::string>{"clamped@0"}));
}

TEST_F(AdDispatcherTest, AdvanceFromATaskIsRefusedAndThrowingTaskDoesNotStopTheWorker) {
  CaptureLogSink sink;
  auto attached = Log::Attach(sink);
  dispatcher_.Post(0.1, [this] { dispatcher_.Advance(1.0); });
  dispatcher_.Post(0.2, [] { throw std::runtime_error("boom"); });
  dispatcher_.Post(0.3, [this] { Record("after"); });
  dispatcher_.Advance(0.5);
  EXPECT_TRUE(sink.Contains("Advance called from an ads callback"));
  EXPECT_TRUE(sink.Contains("a callback threw: boom"));
  EXPECT_EQ(Order(), (std::vector<std::string>{"after@300"}));
  // The refused step of 1.0 adds nothing to the clock, which ends where the outer step put it.
  EXPECT_DOUBLE_EQ(dispatcher_.Now(), 0.5);
}

TEST_F(AdDispatcherTest, ShutdownDropsPendingTasksAndLaterCallsDoNothing) {
  auto alive = std::make_shared<int>(0);
  dispatcher_.Post(1.0, [this, alive] { Record("dropped"); });
  dispatcher_.Shutdown();
  EXPECT_EQ(alive.use_count(), 1);  // the pending task and its captures are gone
  dispatcher_.Post(0.0, [this] { Record("late"); });
  // This step would pass the due times of both tasks, so an empty list shows that neither one
  // survived.
  dispatcher_.Advance(2.0);
  dispatcher_.Shutdown();
  EXPECT_TRUE(Order().empty());
}

}  // namespace
}  // namespace rb
