/*
 * Tests how AppStateNotifier reports foreground and background changes to its listeners. Events
 * are not delivered inside the call that causes them but on the SDK worker, 0.1 s of simulated
 * time later, so each test advances the clock before it looks at what was heard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

#include "ads/AdsSdk.h"
#include "ads/AppStateNotifier.h"

#include "tests/ads/AdsTestSupport.h"

namespace rb {
namespace {

using Events = std::vector<std::string>;

class AppStateNotifierTest : public ::testing::Test {
 protected:
  AppStateNotifier::ListenerToken Listen(const std::string& name) {
    return sdk_.AppStates().AddListener(
        [this, name](AppState state) { log_.Add(name + ":" + std::string(AppStateName(state))); });
  }

  AdsSdk sdk_;
  // Must follow sdk_, because its constructor reads the SDK's worker thread id.
  AdEventLog log_{sdk_};
};

TEST_F(AppStateNotifierTest, NewListenerIsToldTheCurrentStateThenEveryChange) {
  EXPECT_EQ(sdk_.AppStates().State(), AppState::Foreground);
  Listen("a");
  EXPECT_TRUE(log_.Events().empty());  // told asynchronously, not inside AddListener
  sdk_.Advance(0.1);
  EXPECT_EQ(log_.Events(), (Events{"a:Foreground@100"}));
  sdk_.AppStates().ReportBackground();
  EXPECT_EQ(sdk_.AppStates().State(), AppState::Background);
  sdk_.AppStates().ReportBackground();  // no change, no event
  sdk_.Advance(1.0);
  // The clock stands at 1.1 s here. "b" is still told Background, the state when it joined,
  // although Foreground is reported before that event is due; both arrive at 1200 ms in that
  // order.
  Listen("b");
  sdk_.AppStates().ReportForeground();
  sdk_.Advance(1.0);
  EXPECT_EQ(log_.Events(), (Events{"a:Foreground@100", "a:Background@200", "b:Background@1200",
                                   "a:Foreground@1200", "b:Foreground@1200"}));
  EXPECT_TRUE(log_.AllOnWorker());
}

TEST_F(AppStateNotifierTest, RemovedListenerHearsNothingMore) {
  const auto a = Listen("a");
  Listen("b");
  sdk_.Advance(0.1);
  sdk_.AppStates().ReportBackground();
  // The change was reported at 0.1 s and is due at 0.2 s, so the removal has to cancel an event
  // already on its way.
  sdk_.AppStates().RemoveListener(a);  // before the change is delivered
  sdk_.AppStates().RemoveListener(a);  // twice is harmless
  sdk_.AppStates().RemoveListener(12345);
  sdk_.Advance(1.0);
  EXPECT_EQ(log_.Events(), (Events{"a:Foreground@100", "b:Foreground@100", "b:Background@200"}));
}

TEST_F(AppStateNotifierTest, ListenerMayRemoveItselfWhileBeingCalled) {
  AppStateNotifier::ListenerToken token = 0;
  int calls = 0;
  // The token is captured by reference because it is not known until AddListener returns. The
  // callback can read it, since it is first called during Advance.
  token = sdk_.AppStates().AddListener([&](AppState) {
    ++calls;
    sdk_.AppStates().RemoveListener(token);
  });
  sdk_.Advance(0.1);
  sdk_.AppStates().ReportBackground();
  sdk_.Advance(1.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(AppStateNotifierTest, EmptyListenerIsRefused) {
  CaptureLogSink sink;
  auto attached = Log::Attach(sink);
  // A token of 0 is how the caller learns that the listener was refused.
  EXPECT_EQ(sdk_.AppStates().AddListener(nullptr), 0u);
  EXPECT_TRUE(sink.Contains("empty listener"));
}

TEST_F(AppStateNotifierTest, StateNames) {
  EXPECT_EQ(AppStateName(AppState::Background), "Background");
  EXPECT_EQ(AppStateName(AppState::Foreground), "Foreground");
}

}  // namespace
}  // namespace rb
