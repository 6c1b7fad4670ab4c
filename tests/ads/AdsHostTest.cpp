/*
 * Tests the route of an SDK callback back to the main thread: OnFrameBegin moves the simulated
 * clock, callbacks wrapped by OnMainThread land in the MainThreadQueue when due, and Drain runs
 * them on the calling thread. Also checks that AdsHost::Current follows the host's lifetime.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"

#include "ads/AdsHost.h"

namespace rb {
namespace {

struct Target : Object {
  std::vector<std::string> heard;
  std::vector<std::thread::id> threads;
};

TEST(AdsHostTest, CallbacksRunOnTheMainThreadInOrderAndSkipATargetThatIsGone) {
  MainThreadQueue queue;
  AdsProfile profile;
  profile.initLatency = 0.2;
  AdsHost host(profile, queue);
  EXPECT_EQ(AdsHost::Current(), &host);
  Target target;
  auto record = [](Target& t, const std::string& what) {
    t.heard.push_back(what);
    t.threads.push_back(std::this_thread::get_id());
  };
  auto gone = std::make_unique<Target>();
  Ref<Target> goneRef(gone.get());
  host.sdk().Initialize(
      host.OnMainThread(Ref<Target>(&target), [&](Target& t) { record(t, "a"); }));
  host.sdk().Initialize(host.OnMainThread(goneRef, [&](Target& t) { record(t, "lost"); }));
  host.sdk().Initialize(
      host.OnMainThread(Ref<Target>(&target), [&](Target& t) { record(t, "b"); }));
  host.sdk().AppStates().AddListener(host.OnMainThread(
      Ref<Target>(&target),
      [&](Target& t, AppState state) { record(t, std::string(AppStateName(state))); }));

  // 0.15 s is past the listener's 0.1 s but short of the 0.2 s initialization latency, so one
  // entry is queued.
  host.OnFrameBegin(0.15);
  EXPECT_EQ(queue.size(), 1u) << "the state told to a new listener (0.1 s) is due";
  host.OnFrameBegin(0.1);
  // At 0.25 s the three initialization callbacks have joined the waiting one. The callback for the
  // doomed target is among them, since that target still exists.
  EXPECT_EQ(queue.size(), 4u);
  EXPECT_TRUE(target.heard.empty()) << "nothing runs on the worker";
  // Destroying the target between queuing and draining means the skip has to happen when the entry
  // runs.
  gone.reset();
  queue.Drain();
  EXPECT_EQ(target.heard, (std::vector<std::string>{"Foreground", "a", "b"}));
  for (std::thread::id id : target.threads) EXPECT_EQ(id, std::this_thread::get_id());

  host.ReportBackground();
  host.OnFrameBegin(0.1);
  queue.Drain();
  EXPECT_EQ(target.heard.back(), "Background");
}

TEST(AdsHostTest, CurrentIsClearedWhenTheHostGoes) {
  MainThreadQueue queue;
  {
    AdsHost host(AdsProfile{}, queue);
    EXPECT_EQ(AdsHost::Current(), &host);
  }
  EXPECT_EQ(AdsHost::Current(), nullptr);
}

}  // namespace
}  // namespace rb
