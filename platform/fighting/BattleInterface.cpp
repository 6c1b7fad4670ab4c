/*
 * Shows a BattleView on the fight's text and image elements and passes a pause press on to the
 * framework. Show stores the view and applies it; OnShow applies the stored one again, so the
 * elements match it whenever the screen appears. Apply skips references that are not set, so a
 * scene may leave elements out.
 */
#include "fighting/BattleInterface.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"

#include "fighting/FightingFramework.h"

namespace rb {
namespace {

// The share of a bar to fill, held within 0 to 1: 30 of 120 gives 0.25, and a max of zero or less
// gives an empty bar instead of a division by zero.
float Ratio(int value, int max) {
  return max > 0 ? std::clamp(static_cast<float>(value) / static_cast<float>(max), 0.0f, 1.0f) : 0;
}

// A bar is its image filled from its origin side; scene files cannot name an image's type, so the
// interface sets it.
void SetBar(Image* bar, float ratio) {
  if (!bar) return;
  bar->type = ImageType::Filled;
  bar->SetFillAmount(ratio);
}

}  // namespace

void BattleInterface::Register(TypeRegistry& r) {
  r.Register<BattleInterface>("BattleInterface")
      .Inherit<FightingScreen>()
      .Field("player1Name", &BattleInterface::player1Name)
      .Field("player2Name", &BattleInterface::player2Name)
      .Field("player1Life", &BattleInterface::player1Life)
      .Field("player2Life", &BattleInterface::player2Life)
      .Field("player1Gauge", &BattleInterface::player1Gauge)
      .Field("player2Gauge", &BattleInterface::player2Gauge)
      .Field("timer", &BattleInterface::timer)
      .Field("player1RoundPips", &BattleInterface::player1RoundPips)
      .Field("player2RoundPips", &BattleInterface::player2RoundPips)
      .Field("pipWonColor", &BattleInterface::pipWonColor)
      .Field("pipOpenColor", &BattleInterface::pipOpenColor)
      .Field("announcement", &BattleInterface::announcement)
      .Field("superName", &BattleInterface::superName)
      .Field("superFlash", &BattleInterface::superFlash)
      .Field("superFlashColor", &BattleInterface::superFlashColor);
}

void BattleInterface::OnShow() { Apply(); }

void BattleInterface::DoFixedUpdate() {
  // Escape, P or the gamepad's Start: its B button (Cancel in the menus) is light kick here.
  if (!WasPressed("Pause")) return;
  // Under a full-screen ad the fight holds; a press there is not the battle's.
  if (FightingFramework* f = Framework("pausing"); f && !f->IsCovered()) f->Pause();
}

void BattleInterface::Show(const BattleView& view) {
  // A copy is kept, so OnShow can apply it later without the caller's view.
  view_ = view;
  Apply();
}

void BattleInterface::Apply() {
  const Ref<Text> names[2] = {player1Name, player2Name};
  const Ref<Image> lives[2] = {player1Life, player2Life};
  const Ref<Image> gauges[2] = {player1Gauge, player2Gauge};
  const std::vector<Ref<Image>>* pips[2] = {&player1RoundPips, &player2RoundPips};
  for (size_t side = 0; side < 2; ++side) {
    const FighterView& f = view_.fighters[side];
    if (names[side]) names[side]->SetText(f.name);
    SetBar(lives[side].get(), Ratio(f.life, f.maxLife));
    SetBar(gauges[side].get(), Ratio(f.gauge, f.maxGauge));
    for (size_t i = 0; i < pips[side]->size(); ++i) {
      if (Image* pip = (*pips[side])[i].get()) {
        // With roundsWon 1 and two pips, pip 0 takes the won colour and pip 1 the open one. More
        // wins than pips simply lights them all.
        pip->color = static_cast<int>(i) < f.roundsWon ? pipWonColor : pipOpenColor;
      }
    }
  }
  // Rounded up, so 0.2 seconds left still reads 1 and 0 appears only once the time is gone; a
  // negative time also reads 0.
  if (timer)
    timer->SetText(std::to_string(static_cast<int>(std::ceil(std::max(view_.timeLeft, 0.0f)))));
  if (announcement) {
    announcement->SetText(view_.announcement);
    // The object is switched off while there is no text, and back on when some arrives.
    announcement->gameObject().SetActive(!view_.announcement.empty());
  }
  if (superName) {
    superName->SetText(view_.superName);
    superName->gameObject().SetActive(!view_.superName.empty());
  }
  if (superFlash) {
    Color color = superFlashColor;
    // Scales a copy, so the configured colour is not worn down by repeated calls: alpha 0.6 with a
    // flash of 0.5 draws at 0.3.
    color.a *= std::clamp(view_.superFlash, 0.0f, 1.0f);
    superFlash->color = color;
    superFlash->gameObject().SetActive(view_.superFlash > 0);
  }
}

}  // namespace rb
