/*
 * Turns the prize wheel and pays what it lands on. Start labels the slots and builds a weighted
 * list; Spin checks that a turn is possible, charges for a paid one and draws the prize before
 * anything moves. Turn then only animates towards the angle of that prize, and Finish sets the
 * final angle and pays. Finish is reached from the end of Turn or from OnDisable, with spinning
 * deciding that a turn is paid once.
 */
#include "game/career/SpinWheel.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include "engine/store/PlayerPrefs.h"

#include "game/core/CurrencyManager.h"

namespace rb {

void SpinWheel::Register(TypeRegistry& r) {
  r.Register<SpinWheel>("SpinWheel")
      .Field("prize", &SpinWheel::prize)
      .Field("animationCurves", &SpinWheel::animationCurves)
      .Field("spinning", &SpinWheel::spinning)
      .Field("anglePerItem", &SpinWheel::anglePerItem)
      .Field("randomTime", &SpinWheel::randomTime)
      .Field("itemNumber", &SpinWheel::itemNumber)
      .Field("_rewardSprites", &SpinWheel::_rewardSprites)
      .Field("_rewardTexts", &SpinWheel::_rewardTexts)
      .Field("rewardPanel", &SpinWheel::rewardPanel)
      .Field("rewardPanelsprite", &SpinWheel::rewardPanelsprite)
      .Field("rewardPaneltext", &SpinWheel::rewardPaneltext)
      .Field("_probabilityList", &SpinWheel::_probabilityList)
      .Field("noCoinsPanel", &SpinWheel::noCoinsPanel)
      .Action("Spin", &SpinWheel::Spin)
      .Action("CloseRewardPanel", &SpinWheel::CloseRewardPanel);
}

void SpinWheel::Start() {
  for (size_t i = 0; i < prize.size(); ++i) {
    if (i < _rewardSprites.size() && _rewardSprites[i]) _rewardSprites[i]->sprite = prize[i]._sp;
    if (i < _rewardTexts.size() && _rewardTexts[i]) _rewardTexts[i]->SetText(prize[i].Label());
  }
  // Both spinning and the list below are scene fields, so values loaded with the scene are reset
  // here.
  spinning = false;
  const int count = static_cast<int>(prize.size());
  // Whole degrees between prizes: 7 prizes sit 51 degrees apart, not 51.43.
  anglePerItem = count > 0 ? static_cast<float>(360 / count) : 0.0f;
  _probabilityList.clear();
  // Each prize's index is entered as often as its priority, so an even draw from the list is
  // weighted. Priorities 100, 50 and 0 give 150 entries: the first prize comes up two times in
  // three, the second one in three, the third not at all.
  for (int i = 0; i < count; ++i) {
    for (int n = 0; n < prize[i].priority; ++n) _probabilityList.push_back(i);
  }
}

int SpinWheel::Draw() {
  if (_probabilityList.empty()) return -1;
  const int number = _probabilityList[Random::Range(0, static_cast<int>(_probabilityList.size()))];
  Log::Info("career", "Number: {}", number);
  return number;
}

void SpinWheel::Spin(int kind) {
  // Ahead of the payment, so pressing again during a turn costs nothing and does not replace the
  // drawn prize.
  if (spinning) return;
  if (!gameObject().activeInHierarchy()) {
    Log::Error("career", "SpinWheel: the wheel is not on screen; it does not turn.");
    return;
  }
  // An empty list would make Draw return -1. This too is settled before any coins are taken.
  if (animationCurves.empty() || _probabilityList.empty()) {
    Log::Error("career",
               "SpinWheel: the wheel needs an easing curve and a prize with a priority above 0; "
               "it does not turn.");
    return;
  }
  if (kind == 1) {
    CurrencyManager* wallet = CurrencyManager::instance.get();
    // The charge is the last condition, so a refused spin has cost nothing. A missing wallet and
    // too few coins both end in the no-coins panel.
    if (!wallet || !wallet->SubtractCoins(kPaidSpinCoins)) {
      if (!wallet) Log::Error("career", "SpinWheel: no wallet is live; a paid spin is refused.");
      StartCoroutine(ShowNoCoins());
      return;
    }
  }
  randomTime = Random::Range(3, 9);
  itemNumber = Draw();
  // The full turns are added so the wheel goes round several times before the prize. With 8 prizes
  // the step is 45 degrees; item 3 and a randomTime of 4 give 6 seconds and a target of 45 * 3 + 4
  // * 360 = 1575 degrees.
  StartCoroutine(Turn(
      static_cast<float>(randomTime) * 1.5f,
      anglePerItem * static_cast<float>(itemNumber) + static_cast<float>(randomTime) * 360.0f));
}

Sequence SpinWheel::Turn(float duration, float target) {
  spinning = true;
  // Kept in a member because OnDisable may have to finish the turn without this sequence.
  target_ = target;
  float elapsed = 0;
  const float start = transform().localEulerAngles().z;
  // Measured from where the wheel rests, so it starts without a jump: from 135 degrees to a target
  // of 1575 it sweeps 1440.
  const float sweep = target - start;
  const int curve = Random::Range(0, static_cast<int>(animationCurves.size()));
  Log::Info("career", "Animation Curve No. : {}", curve);
  while (elapsed < duration) {
    // The curve is read at fractions below 1 only, so the exact resting angle comes from Finish
    // and not from the last frame.
    transform().SetLocalEulerAngles(
        {0, 0, start + sweep * Evaluate(animationCurves[curve], elapsed / duration)});
    elapsed += Time::deltaTime();
    co_await nextFrame();
  }
  Finish();
}

void SpinWheel::OnDisable() {
  // A turn cut short still pays the prize already drawn, so the coins of a paid spin are not lost.
  // When no turn runs there is nothing to pay.
  if (spinning) Finish();
}

void SpinWheel::Finish() {
  transform().SetLocalEulerAngles({0, 0, target_});
  // Cleared before paying, so a disable set off while the prize is shown does not finish the same
  // turn again.
  spinning = false;
  PayPrize();
}

void SpinWheel::PayPrize() {
  if (itemNumber < 0 || itemNumber >= static_cast<int>(prize.size())) return;
  const RG_Reward& won = prize[itemNumber];
  if (rewardPanelsprite) rewardPanelsprite->sprite = won._sp;
  if (rewardPaneltext) rewardPaneltext->SetText(won.Label());
  if (rewardPanel) rewardPanel->SetActive(true);
  // Starting from 0 makes the total the bare amount when the prize replaces the stored value: with
  // 300 stored and a value of 50, the total is 350 when adding and 50 when not. The sum is formed
  // in 64 bits, so it cannot overflow before the clamp.
  const long long old = won.addValue ? PlayerPrefs::GetInt(won.prefsValue, 0) : 0;
  // Held within the store's 32-bit range, however large the stored value has grown.
  const int total = static_cast<int>(std::clamp<long long>(
      old + won.value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  CurrencyManager* wallet = CurrencyManager::instance.get();
  // Coins under the wallet's own key go through the wallet, which keeps its count and the store in
  // step; other keys are written directly.
  if (wallet && won.prefsValue == wallet->_coinsPref) {
    wallet->AddCoins(won.value);
  } else {
    PlayerPrefs::SetInt(won.prefsValue, total);
  }
  Log::Info("career", "Prize {} : {}", won.prefsValue, total);
}

void SpinWheel::CloseRewardPanel() {
  if (rewardPanel) rewardPanel->SetActive(false);
}

Sequence SpinWheel::ShowNoCoins() {
  // Without a panel the refused spin simply ends here, with no wait.
  if (!noCoinsPanel) co_return;
  noCoinsPanel->SetActive(true);
  co_await seconds(2);
  noCoinsPanel->SetActive(false);
}

}  // namespace rb
