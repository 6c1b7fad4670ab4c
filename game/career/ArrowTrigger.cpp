/*
 * Pays a coin bonus for the button a moving arrow last touched. Trigger contacts record the button
 * and update the label; a stop freezes the arrow, looks the button up by name and adds its bonus
 * to the wallet and to the victory screen. Enabling the object resets all this for another
 * showing, and closing hands over from the pop-up to the screen's next panel.
 */
#include "game/career/ArrowTrigger.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/anim/Animation.h"
#include "engine/assets/FieldCodec.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/store/PlayerPrefs.h"

#include "game/career/DefaultCongratulationsScreen.h"
#include "game/career/GameAds.h"
#include "game/core/CurrencyManager.h"

namespace rb {

Ref<ArrowTrigger> ArrowTrigger::Instance;

void ArrowTrigger::Register(TypeRegistry& r) {
  r.Register<ArrowTrigger>("ArrowTrigger")
      .Field("rewardText", &ArrowTrigger::rewardText)
      .Field("rewards", &ArrowTrigger::rewards)
      .Field("lastCollidedButton", &ArrowTrigger::lastCollidedButton)
      .Action("ShowRewardedVideo", &ArrowTrigger::ShowRewardedVideo)
      .Action("OnStopButtonClick", &ArrowTrigger::OnStopButtonClick)
      .Action("NoThanks", &ArrowTrigger::NoThanks)
      .Action("EndingPanel", &ArrowTrigger::EndingPanel)
      .Action("AddMoney", &ArrowTrigger::AddMoney);
}

void ArrowTrigger::Awake() {
  // Keeps the label's initial text, which OnEnable puts back after a bonus has overwritten it.
  if (rewardText) startText_ = rewardText->text();
}

void ArrowTrigger::Start() {
  rb = GetComponent<Rigidbody2D>();
  Instance = this;
}

void ArrowTrigger::OnEnable() {
  stopped_ = false;
  lastCollidedButton = {};
  if (rewardText) rewardText->SetText(startText_);
  // Undoes the Pause made by an earlier stop.
  if (auto* movement = GetComponent<Animation>()) movement->Resume();
}

void ArrowTrigger::OnTriggerEnter2D(Collider2D& other) {
  // Contacts after the stop are ignored, so the recorded button stays the one that was paid.
  if (stopped_ || !other.gameObject().CompareTag("WinSquare")) return;
  lastCollidedButton = &other.gameObject();
  const int index = GetButtonIndex(other.gameObject());
  // The list may hold fewer texts than there are buttons; the label then keeps its text, while the
  // button still counts for a stop.
  if (index >= 0 && index < static_cast<int>(rewards.size()) && rewardText) {
    rewardText->SetText(rewards[index]);
  }
}

int ArrowTrigger::GetButtonIndex(const GameObject& button) {
  static constexpr std::array<const char*, 5> kNames = {"R_0", "R_1", "R_2", "R_3", "R_4"};
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (button.name() == kNames[i]) return static_cast<int>(i);
  }
  return -1;
}

void ArrowTrigger::ShowRewardedVideo() {
  OnStopButtonClick();
  // The method is given by name, so the string must change along with EndingPanel.
  Invoke("EndingPanel", 1.0f);
}

void ArrowTrigger::OnStopButtonClick() {
  if (rb) {
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  }
  if (auto* movement = GetComponent<Animation>()) movement->Pause();
  // One bonus per showing of the pop-up, however often the arrow is told to stop.
  if (stopped_) return;
  // Set before the button is looked at, so a stop with nothing touched also uses up this showing.
  stopped_ = true;
  if (!lastCollidedButton) return;
  const int index = GetButtonIndex(*lastCollidedButton);
  if (index < 0) return;
  AddMoney(index);
  if (index < static_cast<int>(rewards.size()) && rewardText) rewardText->SetText(rewards[index]);
}

// Button 3 pays 3 * 100 + 200 = 500 coins.
void ArrowTrigger::AddMoney(int index) {
  const int amount = BonusFor(index);
  if (CurrencyManager::instance) {
    CurrencyManager::instance->AddCoins(amount);
    // Coins earned by watching an ad must survive a crash.
    PlayerPrefs::Save();
  } else {
    Log::Error("career", "ArrowTrigger: no wallet is live; the bonus of {} coins was not paid.",
               amount);
    // Leaves before the screen is told, so its total does not include coins that were not paid.
    return;
  }
  if (DefaultCongratulationsScreen* screen = DefaultCongratulationsScreen::instance.get()) {
    screen->AddBonus(amount);
  }
}

void ArrowTrigger::ClosePopup() {
  DefaultCongratulationsScreen* screen = DefaultCongratulationsScreen::instance.get();
  if (!screen) {
    Log::Error("career", "ArrowTrigger: no victory screen is live; the pop-up stays.");
    return;
  }
  if (screen->PopupPanel) screen->PopupPanel->SetActive(false);
  if (screen->PaneltoActive) screen->PaneltoActive->SetActive(true);
  // The focus was on the pop-up's buttons; it goes back to the screen's own.
  screen->HighlightOption(true);
}

void ArrowTrigger::EndingPanel() { ClosePopup(); }

void ArrowTrigger::NoThanks() {
  ClosePopup();
  ShowInterstitial();
}

}  // namespace rb
