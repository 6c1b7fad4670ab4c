#pragma once
#include <memory>
#include <string>
#include <utility>

#include "ads/AdsHost.h"
#include "ads/AdsProfile.h"

#include "game/ads/AdsManager.h"

#include "tests/support/GameFixture.h"

namespace rb::test {

/// An engine with the game's types and a running ads SDK, both driven by hand: every frame moves
/// game time, the wall clock and the SDK's clock by `frameTime`. With the default profile the SDK
/// is ready 0.25 s after the ads manager starts, loads take 0.5 s, reactions to a show, close or
/// focus change 0.1 s, and a shown ad's countdown 5 s.
class AdsGameFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Each test is a new run of the program; the class-wide flag would otherwise carry over.
    AdsManager::isFirstOpen = true;
    UseProfile(AdsProfile{});
  }

  void TearDown() override {
    engine_->RemoveSystem(*host_);
    GameFixture::TearDown();
    host_.reset();
  }

  /// Replaces the SDK by one following `profile`; call before the first frame.
  void UseProfile(AdsProfile profile) {
    if (host_) {
      engine_->RemoveSystem(*host_);
      host_.reset();
    }
    host_ = std::make_unique<AdsHost>(std::move(profile), engine_->mainThread());
    engine_->AddSystem(*host_);
  }

  AdsSdk& sdk() { return host_->sdk(); }

  /// True when a log line reads exactly `text`.
  bool LoggedExactly(const std::string& text) const {
    for (const CaptureLogSink::Line& line : log_.Lines()) {
      if (line.text == text) return true;
    }
    return false;
  }

  std::unique_ptr<AdsHost> host_;
};

}  // namespace rb::test
