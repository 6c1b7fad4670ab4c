/*
 * Runs the career map, from choosing a continent to opening the character selection. A Continent
 * button stores its id in CareerRun, and LevelManager shows the matching panel and picks the level
 * to focus. A Level button climbs to its LevelManager, which checks the level's numbers, writes
 * the battle to CareerRun and the FightingConfig, and fades to the character selection. Buttons
 * take their locks and highlights from the stored "uLevels" whenever they are enabled. Level ids
 * count from 1, while level indexes and continent ids count from 0.
 */
#include "game/career/LevelManager.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include "engine/anim/Animation.h"
#include "engine/assets/FieldCodec.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Outline.h"

#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"
#include "fighting/FightingScreen.h"

#include "game/career/CareerRun.h"
#include "game/career/GameAds.h"

namespace rb {
namespace {

// The furthest level the player may fight: the store's "uLevels", 1 on a fresh store.
int UnlockedLevels() { return PlayerPrefs::GetInt("uLevels", 1); }

void SetInteractable(const Behaviour& behaviour, bool interactable) {
  if (auto* button = behaviour.GetComponent<Button>()) button->interactable = interactable;
}

// `wanted` kept within 0..count-1, with a line naming what was out of range; 0 for an empty
// list.
int WithinList(int wanted, int count, const char* what, int levelId) {
  // With a list of 5, a wanted 7 becomes 4 and -1 becomes 0. The empty list is handled apart
  // because clamp is undefined when its upper bound, here -1, lies below the lower one; the 0
  // returned then names no real entry.
  if (wanted >= 0 && wanted < count) return wanted;
  const int used = count > 0 ? std::clamp(wanted, 0, count - 1) : 0;
  Log::Error("career",
             "LevelManager: level {} names {} {}, but the list holds {}; {} {} is "
             "used instead.",
             levelId, what, wanted, count, what, used);
  return used;
}

}  // namespace

// These references are bound once, at static initialisation, and follow later changes because they
// refer to CareerRun's own values. Its getters must therefore return references: one returning by
// value would freeze the view at its first value.
const int32_t& LevelManager::Cid = CareerRun::Get().opponent();
const int32_t& LevelManager::Stageid = CareerRun::Get().stage();
const int32_t& LevelManager::SelectedLevel = CareerRun::Get().level();
const int32_t& LevelManager::LevelReward = CareerRun::Get().reward();
const int32_t& LevelManager::ContinentId = CareerRun::Get().continent();

void LevelManager::Register(TypeRegistry& r) {
  r.Register<LevelManager>("LevelManager")
      .Field("_worlds", &LevelManager::_worlds)
      .Static("Cid", &LevelManager::Cid)
      .Static("Stageid", &LevelManager::Stageid)
      .Static("SelectedLevel", &LevelManager::SelectedLevel)
      .Static("LevelReward", &LevelManager::LevelReward)
      .Static("ContinentId", &LevelManager::ContinentId)
      .Action("ShowWorld", &LevelManager::ShowWorld)
      .Action("next", &LevelManager::next)
      .Action("WaitandLoad", &LevelManager::WaitandLoad);
}

void LevelManager::OnEnable() {
  CareerRun::Get().SetUpBattle(0, 0, kMapReward);
  ShowWorld();
}

void LevelManager::ShowWorld() {
  // Every panel is hidden before the id is checked, so a bad ContinentId leaves the map empty
  // rather than showing the previous continent.
  for (const Ref<GameObject>& world : _worlds) SetActive(world, false);
  if (ContinentId < 0 || ContinentId >= static_cast<int>(_worlds.size()) ||
      !_worlds[static_cast<size_t>(ContinentId)]) {
    Log::Error("career", "LevelManager: continent {} has no level panel; none is shown.",
               ContinentId);
    return;
  }
  GameObject& world = *_worlds[static_cast<size_t>(ContinentId)];
  world.SetActive(true);
  // The framework screen this map sits on starts its focus on the level to play next.
  FightingScreen* screen = nullptr;
  // Climbs from this object itself towards the root and stops at the nearest FightingScreen.
  // Without one the panel still shows, but no focus is set.
  for (Transform* t = &transform(); t && !screen; t = t->parent()) {
    screen = t->gameObject().GetComponent<FightingScreen>();
  }
  const std::vector<Level*> levels = world.GetComponentsInChildren<Level>(true);
  if (!screen || levels.empty()) return;
  // The panel's range comes from the lowest and highest ids, so the order of the buttons in the
  // scene does not matter.
  auto [low, high] =
      std::minmax_element(levels.begin(), levels.end(),
                          [](const Level* a, const Level* b) { return a->LeveLId < b->LeveLId; });
  const int focus = FocusLevel((*low)->LeveLId, (*high)->LeveLId);
  for (Level* level : levels) {
    // If the ids have a gap at the focus level, no button matches and the screen keeps its earlier
    // preferred option.
    if (level->LeveLId == focus) screen->preferredOption = level->GetComponent<Button>();
  }
}

// SelectedLevel is an index, so adding 1 gives that level's id. In panel 11..20 with 14 unlocked,
// index 11 focuses level 12, index 3 is raised to 11, and index 17 falls back to 14. For a panel
// wholly beyond the unlocked levels, such as 21..30, the inner max lifts the upper bound to 21;
// without it the bounds would be reversed, which clamp does not allow.
int LevelManager::FocusLevel(int first, int last) {
  const int unlocked = UnlockedLevels();
  const int next = SelectedLevel + 1 <= unlocked ? SelectedLevel + 1 : unlocked;
  return std::clamp(next, first, std::max(first, std::min(last, unlocked)));
}

// Integer division groups the indexes by ten: 0..9 give tier 0 and 10..19 give tier 1. Levels past
// the last named difficulty stay at that one.
int LevelManager::CpuTier(int levelIndex) {
  constexpr int kHardest = static_cast<int>(EnumNames<CpuDifficulty>::names.size()) - 1;
  return std::clamp(levelIndex / kLevelsPerContinent, 0, kHardest);
}

void LevelManager::SelectLevel(const Level& level) {
  // Checked before anything is written, so without a config the battle held by CareerRun stays as
  // it was.
  FightingConfig* config = FightingConfig::Current();
  if (!config) {
    Log::Error("career", "LevelManager: no FightingConfig is live; the level is not set up.");
    return;
  }
  const int opponent = WithinList(level.CharacterId, static_cast<int>(config->characters.size()),
                                  "opponent", level.LeveLId);
  const int stage =
      WithinList(level.StageId, static_cast<int>(config->stages.size()), "stage", level.LeveLId);
  // Turns the id into an index, so level 1 is stored as 0. This must come before next, which reads
  // the stage back through Stageid.
  CareerRun::Get().ChooseLevel(level.LeveLId - 1, opponent, stage, level.levelReward);
  config->roundTimer = static_cast<float>(level.levelTime);
  next();
}

// Also registered as an action of its own, in which case it uses whatever stage CareerRun holds at
// that moment. A missing config skips the stage and rounds but not the fade; a missing framework
// ends it with a log line.
void LevelManager::next() {
  if (FightingConfig* config = FightingConfig::Current()) {
    config->selectedStage = Stageid;
    config->totalRounds = kCareerRounds;
  }
  FightingFramework* framework = FightingFramework::Current();
  if (!framework) {
    Log::Error("career",
               "LevelManager: no FightingFramework is live; the character selection stays shut.");
    return;
  }
  framework->FadeToScreen(framework->characterSelectionScreen.get(), kToSelectionFade);
}

void LevelManager::WaitandLoad() { StartCoroutine(LoadAfterWait()); }

Sequence LevelManager::LoadAfterWait() {
  co_await seconds(0.2);
  SceneManager::Current().LoadScene(2);
}

void Continent::Register(TypeRegistry& r) {
  r.Register<Continent>("Continent")
      .Field("NameText", &Continent::NameText)
      .Field("_name", &Continent::_name)
      .Field("xLock", &Continent::xLock)
      .Field("id", &Continent::id)
      .Field("_line", &Continent::_line)
      .Field("_levelsBox", &Continent::_levelsBox)
      .Action("SelectContinent", &Continent::SelectContinent);
}

// Continent 0 needs 1 unlocked level, continent 1 needs 11 and continent 2 needs 21.
bool Continent::IsUnlocked(int id, int unlockedLevels) {
  return unlockedLevels >= LevelManager::kLevelsPerContinent * id + 1;
}

// Continent 1 is current from 11 to 20 unlocked levels; at 21 the highlight moves on to continent
// 2. Once the count passes the last continent's levels, no button is current.
bool Continent::IsCurrent(int id, int unlockedLevels) {
  return IsUnlocked(id, unlockedLevels) &&
         unlockedLevels < LevelManager::kLevelsPerContinent * (id + 1) + 1;
}

// Has to run before the first OnEnable, which overwrites both states through SetHighlight. A
// missing component leaves its remembered state at false.
void Continent::Awake() {
  if (auto* outline = GetComponent<Outline>()) sceneOutline_ = outline->enabled();
  if (auto* animation = GetComponent<Animation>()) sceneAnimation_ = animation->enabled();
}

void Continent::OnEnable() {
  const int u = UnlockedLevels();
  if (NameText) NameText->SetText(_name);
  // A locked continent has its highlight forced off rather than set to the scene's state, so it
  // cannot pulse behind its lock.
  if (!IsUnlocked(id, u)) {
    SetActive(xLock, true);
    SetHighlight(false, false);
    SetInteractable(*this, false);
    return;
  }
  SetActive(xLock, false);
  SetInteractable(*this, true);
  SetActive(_line, true);
  if (IsCurrent(id, u)) {
    SetHighlight(true, true);
  } else {
    SetHighlight(sceneOutline_, sceneAnimation_);
  }
}

void Continent::SetHighlight(bool outlineOn, bool animationOn) {
  if (auto* outline = GetComponent<Outline>()) outline->SetEnabled(outlineOn);
  if (auto* animation = GetComponent<Animation>()) {
    animation->SetEnabled(animationOn);
    // A pulse switched off mid-way would leave the button at its size of that moment.
    if (!animationOn) transform().SetLocalScale({1, 1, 1});
  }
}

void Continent::SelectContinent() {
  ShowInterstitial();
  // The id is stored before the box is shown, so a ShowWorld triggered by the box opening already
  // reads the new continent.
  CareerRun::Get().ShowContinent(id);
  SetActive(_levelsBox, true);
}

void Level::Register(TypeRegistry& r) {
  r.Register<Level>("Level")
      .Field("LeveLId", &Level::LeveLId)
      .Field("xLock", &Level::xLock)
      .Field("Locked", &Level::Locked)
      .Field("CharacterId", &Level::CharacterId)
      .Field("StageId", &Level::StageId)
      .Field("levelName", &Level::levelName)
      .Field("story", &Level::story)
      .Field("levelReward", &Level::levelReward)
      .Field("levelTime", &Level::levelTime)
      .Field("LevelText", &Level::LevelText)
      .Field("LevelNameText", &Level::LevelNameText)
      .Field("LevelRewardText", &Level::LevelRewardText)
      .Field("LevelTimeText", &Level::LevelTimeText)
      .Field("Stars", &Level::Stars)
      .Field("_line", &Level::_line)
      .Action("Choose", &Level::Choose);
}

std::string Level::TimeLabel(int32_t seconds) {
  const int32_t minutes = seconds / 60;
  const int32_t rest = seconds % 60;
  // Below 600 seconds the minutes have one digit and get a leading zero: 599 gives "09 : 59",
  // while 754 gives "12 : 34".
  return fmt::format("{}{} : {}{}", seconds < 600 ? "0" : "", minutes, rest < 10 ? "0" : "", rest);
}

// Must precede the first OnEnable, which changes the scale and the number's animation. The
// animation belongs to the LevelText object, not to the button.
void Level::Awake() {
  sceneScale_ = transform().localScale();
  if (LevelText) {
    if (auto* animation = LevelText->GetComponent<Animation>()) {
      sceneAnimation_ = animation->enabled();
    }
  }
}

void Level::OnEnable() {
  const int u = UnlockedLevels();
  // Both are put back to the scene's state first, because the object is kept between showings: a
  // level that was the newest last time would otherwise stay full size and animated after the next
  // one is unlocked.
  transform().SetLocalScale(sceneScale_);
  SetNumberAnimation(sceneAnimation_);
  // With 12 levels unlocked, level 13 is locked, level 12 gets the full size and the animation,
  // and level 11 keeps the scene's look. Locked is stored because Choose tests it.
  if (u < LeveLId) {
    Locked = true;
    SetActive(xLock, true);
    SetInteractable(*this, false);
  } else {
    Locked = false;
    SetActive(xLock, false);
    SetInteractable(*this, true);
    SetActive(_line, true);
    if (LeveLId == u) {
      SetNumberAnimation(true);
      transform().SetLocalScale({1, 1, 1});
    }
  }
  const int stars = PlayerPrefs::GetInt(fmt::format("levelStars{}", LeveLId), 0);
  if (LevelText) LevelText->SetText(std::to_string(LeveLId));
  if (LevelNameText) LevelNameText->SetText(levelName);
  if (LevelRewardText) LevelRewardText->SetText(std::to_string(levelReward));
  if (LevelTimeText) LevelTimeText->SetText(TimeLabel(levelTime));
  // A stored count of 2 shows the first two markers and hides the others. A level with no stored
  // result counts as 0 and hides them all.
  for (size_t i = 0; i < Stars.size(); ++i) {
    SetActive(Stars[i], static_cast<int>(i) < stars);
  }
}

void Level::SetNumberAnimation(bool on) {
  if (!LevelText) return;
  auto* animation = LevelText->GetComponent<Animation>();
  if (!animation) return;
  animation->SetEnabled(on);
  // UI elements sit by their anchors; a bob switched off mid-way would leave the number moved.
  if (!on) LevelText->transform().SetLocalPosition({0, 0, 0});
}

void Level::Choose() {
  // A second check besides the disabled button, since Choose is a registered action and may be
  // called without a press. Locked starts as true, so a level that has not yet been enabled
  // refuses too.
  if (Locked) {
    Log::Error("career", "Level {}: it is locked; nothing is set up.", LeveLId);
    return;
  }
  // The search starts at the parent and the nearest LevelManager wins, so a Level must sit
  // somewhere below one in the hierarchy.
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (auto* manager = t->gameObject().GetComponent<LevelManager>()) {
      manager->SelectLevel(*this);
      return;
    }
  }
  Log::Error("career", "Level {}: no LevelManager above its button; nothing is set up.", LeveLId);
}

void customLevelSelection::Register(TypeRegistry& r) {
  r.Register<customLevelSelection>("customLevelSelection")
      .Field("customSelection", &customLevelSelection::customSelection)
      .Field("oldSelection", &customLevelSelection::oldSelection)
      .Static("mode", &CareerRun::Mode);
}

void customLevelSelection::OnEnable() {
  // The mode is read at each enabling, so a mode changed while this screen stays open has no
  // effect until it is shown again.
  const bool career = CareerRun::Mode() == CareerRun::kCareer;
  SetActive(customSelection, career);
  SetActive(oldSelection, !career);
}

}  // namespace rb
