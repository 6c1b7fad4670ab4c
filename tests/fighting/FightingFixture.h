#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

#include "engine/ui/UiEventSystem.h"

#include "fighting/Controls.h"
#include "fighting/FightingTypes.h"

#include "tests/support/EngineFixture.h"

namespace rb::test {

/// An engine that knows the fighting framework's types, with the UI event system running and the
/// default action map bound (as the app binds it), and helpers that press keys and buttons as a
/// player would (down one frame, up the next).
class FightingFixture : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& registry) override {
    EngineFixture::RegisterTypes(registry);
    RegisterFightingTypes(registry);
  }
  void SetUp() override {
    EngineFixture::SetUp();
    ControlBindings::Active() = ControlBindings::Defaults();
    ControlBindings::Active().Install();
    ui_ = std::make_unique<UiEventSystem>(engine_->world(), engine_->input());
    engine_->AddSystem(*ui_);
  }
  void TearDown() override {
    engine_->RemoveSystem(*ui_);
    ui_.reset();
    EngineFixture::TearDown();
  }
  void TapKey(std::string_view key) {
    engine_->input().QueueKey(key, true);
    Frames(1);
    engine_->input().QueueKey(key, false);
    Frames(1);
  }
  void TapButton(std::string_view button) {
    engine_->input().QueueButton(button, true);
    Frames(1);
    engine_->input().QueueButton(button, false);
    Frames(1);
  }
  bool Active(const std::string& path) {
    GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }

  std::unique_ptr<UiEventSystem> ui_;
};

}  // namespace rb::test
