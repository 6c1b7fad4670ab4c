/*
 * Runs the fighter shop on the selection screen: browsing, buying, stat upgrades and the hand-over
 * to the customization panel. StartScreen has to come first, since it finds DC, on which the
 * roster size, the choices and the keyboard focus depend, and restores the browsed position id.
 * The record p is shared working space: LoadRecord overwrites it, and it may hold the browsed
 * fighter, the opponent or the one being bought, so methods load the one they need before reading
 * it. Purchases take coins through Spend, then write to PlayerPrefs, and updateStats brings the
 * panel and the controls in line with the browsed fighter.
 */
#include "game/fighters/customCharacterSelection.h"

#include <fmt/format.h>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"

#include "fighting/CharacterSelectionScreen.h"
#include "fighting/FightingFramework.h"

#include "game/core/CurrencyManager.h"
#include "game/core/MenuSound.h"
#include "game/fighters/BattleStrength.h"
#include "game/fighters/FighterRecords.h"

namespace rb {
namespace {

// Without a wallet the balance counts as 0, so a positive price is refused with the
// not-enough-coins dialog instead of failing.
int Coins() { return CurrencyManager::instance ? CurrencyManager::instance->GetCoins() : 0; }

// False means that nothing may be granted: the callers unlock a fighter or raise a level only
// after true.
bool Spend(int coins) {
  if (!CurrencyManager::instance) {
    Log::Error("fighters", "customCharacterSelection: no wallet is live; nothing is bought.");
    return false;
  }
  return CurrencyManager::instance->SubtractCoins(coins);
}

}  // namespace

Ref<customCharacterSelection> customCharacterSelection::instance;
int32_t customCharacterSelection::selectionType = 0;
bool customCharacterSelection::shopOnly = false;

// The strings are the names the registry knows the members by. They are separate from the C++
// names, so renaming a member leaves its string alone, while changing a string cuts off whatever
// refers to it.
void customCharacterSelection::Register(TypeRegistry& r) {
  r.Register<customCharacterSelection>("customCharacterSelection")
      .Field("Price", &customCharacterSelection::Price)
      .Field("Price2", &customCharacterSelection::Price2)
      .Field("rPrice", &customCharacterSelection::rPrice)
      .Field("buybtn", &customCharacterSelection::buybtn)
      .Field("buyBtn2", &customCharacterSelection::buyBtn2)
      .Field("SelectionControls", &customCharacterSelection::SelectionControls)
      .Field("StartBtn", &customCharacterSelection::StartBtn)
      .Field("nocashD", &customCharacterSelection::nocashD)
      .Field("confirmD", &customCharacterSelection::confirmD)
      .Field("unlockedD", &customCharacterSelection::unlockedD)
      .Field("playerSelected", &customCharacterSelection::playerSelected)
      .Field("preArrow", &customCharacterSelection::preArrow)
      .Field("nextArrow", &customCharacterSelection::nextArrow)
      .Field("id", &customCharacterSelection::id)
      .Field("selectionPanel", &customCharacterSelection::selectionPanel)
      .Field("highlightpanel", &customCharacterSelection::highlightpanel)
      .Field("highlightedGoBtn", &customCharacterSelection::highlightedGoBtn)
      .Field("showpanel", &customCharacterSelection::showpanel)
      .Field("customize", &customCharacterSelection::customize)
      .Field("customizePanel", &customCharacterSelection::customizePanel)
      .Field("selectBtn", &customCharacterSelection::selectBtn)
      .Field("selectedBtn", &customCharacterSelection::selectedBtn)
      .Field("positionOnlyPlayer1", &customCharacterSelection::positionOnlyPlayer1)
      .Field("rotationOnlyPlayer1", &customCharacterSelection::rotationOnlyPlayer1)
      .Field("background3dPrefab", &customCharacterSelection::background3dPrefab)
      .Field("UpgradeParticle", &customCharacterSelection::UpgradeParticle)
      .Field("addingCash", &customCharacterSelection::addingCash)
      .Field("cashAdded", &customCharacterSelection::cashAdded)
      .Field("P1", &customCharacterSelection::P1)
      .Field("P2", &customCharacterSelection::P2)
      .Field("OnlyPlayer1", &customCharacterSelection::OnlyPlayer1)
      .Action("Buy", &customCharacterSelection::Buy)
      .Action("NoCashOk", &customCharacterSelection::NoCashOk)
      .Action("YesConfirm", &customCharacterSelection::YesConfirm)
      .Action("NoConfirm", &customCharacterSelection::NoConfirm)
      .Action("Unlockedoks", &customCharacterSelection::Unlockedoks)
      .Action("PreChr", &customCharacterSelection::PreChr)
      .Action("NextChr", &customCharacterSelection::NextChr)
      .Action("Customize", &customCharacterSelection::Customize)
      .Action("UpgradeHealth", &customCharacterSelection::UpgradeHealth)
      .Action("UpgradePower", &customCharacterSelection::UpgradePower)
      .Action("UpgradeStats", &customCharacterSelection::UpgradeStats)
      .Action("Select", &customCharacterSelection::Select)
      .Action("SelectBtnFUnc", &customCharacterSelection::SelectBtnFUnc)
      .Action("Add1000Coins", &customCharacterSelection::Add1000Coins);
}

// Another shop may have made itself the instance in its own StartScreen, so an older one being
// destroyed clears the pointer only while it is still its own.
void customCharacterSelection::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

// The result can be null even though the problem is logged, so callers test it. `what` is the
// subject of the log sentence, as in "choosing a fighter does nothing".
CharacterSelectionScreen* customCharacterSelection::Screen(const char* what) const {
  if (!DC) {
    Log::Error("fighters",
               "customCharacterSelection: no character selection screen on '{}'; {} does nothing.",
               gameObject().name(), what);
  }
  return DC;
}

// Counts 0 while there is no screen, which makes ShowFighter turn down any position instead of
// reading through a null DC.
int customCharacterSelection::Count() const {
  return DC ? static_cast<int>(DC->characters().size()) : 0;
}

bool customCharacterSelection::LoadRecord(int position) {
  const CharacterProperties* record = FighterRecords::Find(position);
  if (!record) return false;
  // Working on a copy lets FillOpponentPanel scale health and power in p without changing the
  // fighter's own record. The refresh has to follow the copy, which would otherwise overwrite it.
  p.CopyStats(*record);
  p.chkcars();
  return true;
}

void customCharacterSelection::SendSelect(int position) {
  if (CharacterSelectionScreen* screen = Screen("choosing a fighter")) {
    screen->RequestSelect(position);
  }
}

// Stays silent without a screen, unlike Screen, because it follows nearly every control and losing
// the focus stops nothing else.
void customCharacterSelection::Refocus() {
  if (DC) DC->HighlightOption(true);
}

void customCharacterSelection::StartScreen(int opponent, std::optional<int> careerLevel) {
  instance = this;
  DC = GetComponent<CharacterSelectionScreen>();
  // The code's own click actions, added once per start (the scene's actions stay).
  const bool firstPlay = showpanel && !shopOnly && PlayerPrefs::GetInt("played", 0) != 1;
  // The screen is kept between showings: a first win within the run hides the panel again.
  if (highlightpanel && !firstPlay) highlightpanel->SetActive(false);
  if (firstPlay && highlightpanel) {
    highlightpanel->SetActive(true);
    if (Button* go = highlightedGoBtn ? highlightedGoBtn->GetComponent<Button>() : nullptr) {
      go->onClick.RemoveAllListeners();
      go->onClick.AddListener([this] { SendSelect(0); });
    }
  }
  playerSelected = false;
  // A question left open in an earlier showing must not be answered in this one; with it cleared,
  // YesConfirm returns without buying.
  confirming_.reset();
  id = PlayerPrefs::GetInt(kLastSelectedKey, 0);
  // Fighter 0 is marked as owned before updateStats reads the lock state, so a fresh store still
  // starts with one usable fighter.
  PlayerPrefs::SetInt(CharacterProperties::OwnedKey(0), 1);
  PlayerPrefs::Save();
  updateStats(1);
  if (StartBtn) {
    Button* start = StartBtn->GetComponent<Button>();
    if (!start) start = &StartBtn->AddComponent<Button>();
    // StartScreen runs at each showing while the button stays, so the old listener goes first.
    // Otherwise one click on the third showing would send the choice three times.
    start->onClick.RemoveAllListeners();
    start->onClick.AddListener([this] { SendSelect(0); });
  }
  if (OnlyPlayer1) OnlyPlayer1->gameObject().SetActive(false);
  if (P2) P2->gameObject().SetActive(!shopOnly);
  // Has to be set before the opponent's panel is filled, because the strength calculation reads
  // it. It is kept so that ShowOpponent can scale later opponents the same way.
  careerLevel_ = careerLevel;
  FillOpponentPanel(opponent);
  Refocus();
}

// Leaves the opponent's values in p, so a caller that goes on with the browsed fighter must load
// id again, as ShowOpponent does. A position without a record leaves the panel as it was.
void customCharacterSelection::FillOpponentPanel(int position) {
  if (!LoadRecord(position)) return;
  // The opponent's panel shows the strength the battle will give it.
  p.health = BattleStrength::OpponentLife(p, careerLevel_);
  p.power = BattleStrength::OpponentPower(p, careerLevel_);
  // The name list is indexed only inside its bounds; otherwise an empty name is passed and the
  // stats are still shown.
  const bool named = DC && position >= 0 && position < Count();
  if (P2) P2->updatestats(p, named ? DC->characters()[static_cast<size_t>(position)] : "", 0);
}

void customCharacterSelection::ShowOpponent(int position) {
  FillOpponentPanel(position);
  LoadRecord(id);  // p is the browsed fighter's again
}

// With five fighters, id 0 shows only the next arrow, 1 to 3 show both and 4 shows only the
// previous one. Setting this at each step means the methods that change id need not touch the
// arrows.
void customCharacterSelection::FixedUpdate() {
  const int count = Count();
  if (id <= 0) {
    SetActive(preArrow, false);
    SetActive(nextArrow, true);
  } else if (id < count - 1) {
    SetActive(preArrow, true);
    SetActive(nextArrow, true);
  } else {
    SetActive(nextArrow, false);
    SetActive(preArrow, true);
  }
}

// The argument is ignored; the fighter shown is the one at id. If it has no record, the method
// returns early and the panel, controls and prices keep their last state.
void customCharacterSelection::updateStats(int) {
  if (!LoadRecord(id)) return;
  if (P1) P1->updatestats(p, "", 0);
  if (p.Locked) {
    SetActive(StartBtn, false);
    SetActive(customize, false);
    SetActive(selectBtn, false);
    SetActive(selectedBtn, false);
    SetActive(buybtn, true);
    SetActive(buyBtn2, true);
  } else {
    // An owned fighter can start a battle only when the screen is more than the shop, so shopOnly
    // keeps the start control hidden here too.
    SetActive(StartBtn, !shopOnly);
    SetActive(customize, true);
    SetActive(buybtn, false);
    SetActive(buyBtn2, false);
  }
  const std::string price = fmt::format(" {}", p.Price);
  if (Price) Price->SetText(price);
  if (Price2) Price2->SetText(price);
}

// The request is for the framework's cursor, while id is moved here at once and stops at 0. If the
// cursor then reports the same position, ShowFighter finds nothing to change.
void customCharacterSelection::PreChr() {
  CharacterSelectionScreen::stepLeftRequest = true;
  if (id > 0) --id;
  updateStats(1);
  Refocus();
}

void customCharacterSelection::NextChr() {
  CharacterSelectionScreen::stepRightRequest = true;
  // Stops at the last entry: with five fighters id goes no higher than 4. An empty list leaves it
  // unchanged.
  if (id < Count() - 1) ++id;
  updateStats(1);
  Refocus();
}

void customCharacterSelection::ShowFighter(int position) {
  // Skipping the position already shown avoids a needless refresh after the arrows have moved id
  // themselves. Positions outside the list are ignored.
  if (position == id || position < 0 || position >= Count()) return;
  id = position;
  updateStats(1);
}

// Takes no coins; it only opens a dialog. The refresh comes first because p may still hold the
// opponent after the start steps, and the price must be the browsed fighter's.
void customCharacterSelection::Buy() {
  updateStats(1);
  SetActive(SelectionControls, false);
  if (rPrice) rPrice->SetText(std::to_string(p.Price));
  // An exact balance is enough: 500 coins buy a fighter priced at 500.
  const bool affordable = Coins() >= p.Price;
  if (!affordable) MenuSound::Play("menu_refused");
  SetActive(affordable ? confirmD : nocashD, true);
  // Recorded only when the question is really asked, so a refused purchase leaves nothing for
  // YesConfirm to act on.
  if (affordable) confirming_ = id;
  Refocus();
}

void customCharacterSelection::NoCashOk() {
  SetActive(nocashD, false);
  SetActive(SelectionControls, true);
  Refocus();
}

void customCharacterSelection::NoConfirm() {
  // Dropping the question along with its dialog keeps a later Yes from buying the fighter that was
  // declined.
  confirming_.reset();
  SetActive(confirmD, false);
  SetActive(SelectionControls, true);
  SetActive(buybtn, true);
  SetActive(buyBtn2, true);
  Refocus();
}

void customCharacterSelection::YesConfirm() {
  // The fighter the confirmation asked about, wherever the browsing is now; a second Yes finds
  // no question left.
  const std::optional<int> asked = std::exchange(confirming_, std::nullopt);
  if (!asked || !LoadRecord(*asked)) return;
  SetActive(confirmD, false);
  // Ownership follows coins actually taken: a balance that fell short since the question was
  // asked gets the not-enough-coins dialog.
  const bool owned = !p.Locked || Spend(p.Price);
  MenuSound::Play(owned ? "menu_buy" : "menu_refused");
  if (owned) {
    // Written before the updateStats below, whose reload of the record depends on what is stored.
    PlayerPrefs::SetInt(CharacterProperties::OwnedKey(p.CharacterId), 1);
    PlayerPrefs::Save();
  }
  SetActive(owned ? unlockedD : nocashD, true);
  // p holds the fighter that was asked about, which may differ from the browsed one; this loads id
  // again and sets the controls for it.
  updateStats(1);
  Refocus();
}

void customCharacterSelection::Unlockedoks() {
  SetActive(unlockedD, false);
  SetActive(buybtn, false);
  SetActive(buyBtn2, false);
  SetActive(SelectionControls, true);
  Refocus();
}

void customCharacterSelection::UpgradeHealth() { UpgradeStats(0); }
void customCharacterSelection::UpgradePower() { UpgradeStats(1); }

// The level is stored per fighter and stat, and a missing entry counts as level 0. The first
// upgrade therefore costs 100 coins, and one from level 2 costs 300.
void customCharacterSelection::UpgradeStats(int type) {
  if (type < 0 || type > 2) {
    Log::Error("fighters", "customCharacterSelection: no stat {} to upgrade.", type);
    return;
  }
  if (!LoadRecord(id)) return;
  const int fighter = p.CharacterId;
  const std::string key = type == 0   ? CharacterProperties::HealthLevelKey(fighter)
                          : type == 1 ? CharacterProperties::PowerLevelKey(fighter)
                                      : CharacterProperties::StaminaLevelKey(fighter);
  const int level = PlayerPrefs::GetInt(key, 0);
  const int cost = UpgradeCost(level);
  if (Coins() < cost) {
    SetActive(nocashD, true);
    Refocus();
    return;
  }
  // The balance check above does not take anything, so the wallet can still refuse here. Leaving
  // at this point means no level is stored without payment.
  if (!Spend(cost)) return;
  ShowParticle();
  PlayerPrefs::SetInt(key, level + 1);
  PlayerPrefs::Save();
  if (P1) P1->updatestats(p, "", 0);
}

void customCharacterSelection::ShowParticle() { StartCoroutine(ShowParticleSequence()); }

// Clears and stops the systems, waits 0.1 s, plays them, and hides the object 0.5 s later, so one
// run lasts about 0.6 s. Without an effect object it ends at once.
Sequence customCharacterSelection::ShowParticleSequence() {
  if (!UpgradeParticle) co_return;
  UpgradeParticle->SetActive(true);
  const std::vector<ParticleSystem*> systems =
      UpgradeParticle->GetComponentsInChildren<ParticleSystem>(true);
  for (ParticleSystem* system : systems) {
    system->Clear();
    system->Stop();
  }
  co_await seconds(0.1);
  // The systems are looked up again because the pointers gathered before the wait may no longer be
  // valid after it.
  for (ParticleSystem* system : UpgradeParticle->GetComponentsInChildren<ParticleSystem>(true)) {
    system->Play();
  }
  co_await seconds(0.5);
  if (UpgradeParticle) UpgradeParticle->SetActive(false);
}

// Stores the list position that StartScreen reads back into id at the next showing, then passes
// the choice on to the framework's screen.
void customCharacterSelection::Select() {
  PlayerPrefs::SetInt(kLastSelectedKey, id);
  playerSelected = true;
  if (LoadRecord(id)) SendSelect(p.CharacterId);
}

// Remembers the fighter as Select does but sends nothing to the framework, so the player stays on
// this screen.
void customCharacterSelection::SelectBtnFUnc() {
  PlayerPrefs::SetInt(kLastSelectedKey, id);
  playerSelected = true;
  updateStats(1);
}

void customCharacterSelection::Customize() {
  if (!customizePanel) {
    Log::Error("fighters",
               "customCharacterSelection: no customization panel is set; Customize does nothing.");
    return;
  }
  // Made a root object first, so that hiding the selection below cannot hide the panel with it.
  // The scale is then set to 1, so none from its former place remains.
  customizePanel->transform().SetParent(nullptr);
  customizePanel->transform().SetLocalScale({1, 1, 1});
  if (FightingFramework* f = FightingFramework::Current()) {
    if (Camera* camera = f->GetComponent<Camera>()) camera->SetEnabled(false);
  }
  customizePanel->SetActive(true);
  // The selection's stage goes at the end of the frame; hidden now, its light and models never
  // share a frame with the turntable's.
  if (GameObject* stage = DC ? DC->background() : nullptr) {
    stage->SetActive(false);
    Destroy(*stage);
  }
  // Hidden through the framework, so the screen's OnHide runs (it hands the keys back to the
  // UI's navigation after two players chose with their fight controls).
  FightingFramework* framework = FightingFramework::Current();
  // HideScreen acts on the framework's current screen, so it is used only when that is this one.
  // Otherwise it would hide some other screen, and just this object is switched off instead.
  if (framework && framework->currentScreen() == DC) {
    framework->HideScreen();
  } else {
    gameObject().SetActive(false);
  }
}

void customCharacterSelection::Add1000Coins() {
  if (!addingCash) AddCash(kCashAmount);
}

void customCharacterSelection::AddCash(int value) { StartCoroutine(AddCashSequence(value)); }

Sequence customCharacterSelection::AddCashSequence(int value) {
  if (CurrencyManager::instance) {
    // Credited and saved before the first wait, so the coins are kept even if the sequence is cut
    // short.
    CurrencyManager::instance->AddCoins(value);
    PlayerPrefs::Save();
  } else {
    Log::Error("fighters", "customCharacterSelection: no wallet is live; {} coins were not added.",
               value);
  }
  SetActive(cashAdded, true);
  // The notice stays up for 0.8 s in all, with the stats refreshed 0.3 s in; the last wait brings
  // the sequence to about one second.
  co_await seconds(0.3);
  updateStats(1);
  co_await seconds(0.5);
  SetActive(cashAdded, false);
  co_await seconds(0.2);
}

}  // namespace rb
