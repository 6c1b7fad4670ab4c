/*
 * Runs the choice of both fighters. Showing the screen reads the mode's roster from the config
 * into a list of names, and the two cursors are positions in that list. Presses of the fight
 * controls are gathered per frame and acted on in the fixed step; steps, clicks and confirms
 * change the cursors and the two chosen flags, and a refresh redraws frames, names, models and
 * prompt from that state. Once both flags are set the names go to the config, input stops, and the
 * framework is told after a short delay. Hiding the screen gives back the camera and the
 * navigation.
 */
#include "fighting/CharacterSelectionScreen.h"

#include <algorithm>
#include <fmt/format.h>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/anim/Animation.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Template.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiEventSystem.h"

#include "fighting/Controls.h"
#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

namespace rb {
namespace {

// How far each player's cursor frame stands out of the tile on each side: player 2's frame is the
// wider, so both show when the cursors share a tile.
constexpr float kCursorMargin[2] = {8, 16};
// Wait between the second choice and the next screen, so the choice can be seen.
constexpr float kDelayBeforeNext = 0.8f;

// How a player steers a cursor with two players, as bound: "A/D + J".
std::string ChoosingKeys(BindingSlot slot) {
  // Reads the live map, so a rebound key shows up the next time the prompt is written. An action
  // counts with its first input, and "-" stands for an unknown or unbound one; the default second
  // player reads "Left/Right + Keypad 1".
  const ControlBindings& bindings = ControlBindings::Active();
  const auto first = [&](std::string_view action) -> std::string {
    const ControlAction* bound = bindings.Find(action);
    if (!bound || ControlBindings::Inputs(*bound, slot).empty()) return "-";
    return ControlBindings::InputLabel(ControlBindings::Inputs(*bound, slot).front());
  };
  return first("left") + "/" + first("right") + " + " + first("light punch");
}

}  // namespace

// One flag per direction for the whole class, so two requests for the same side before a fixed
// step still move the cursor one tile.
bool CharacterSelectionScreen::stepLeftRequest = false;
bool CharacterSelectionScreen::stepRightRequest = false;

void CharacterSelectionScreen::Register(TypeRegistry& r) {
  r.Register<CharacterSelectionScreen>("CharacterSelectionScreen")
      .Inherit<FightingScreen>()
      .Field("tiles", &CharacterSelectionScreen::tiles)
      .Field("player1Cursor", &CharacterSelectionScreen::player1Cursor)
      .Field("player2Cursor", &CharacterSelectionScreen::player2Cursor)
      .Field("player1Name", &CharacterSelectionScreen::player1Name)
      .Field("player2Name", &CharacterSelectionScreen::player2Name)
      .Field("player1Controls", &CharacterSelectionScreen::player1Controls)
      .Field("player2Controls", &CharacterSelectionScreen::player2Controls)
      .Field("prompt", &CharacterSelectionScreen::prompt)
      .Field("player1Stand", &CharacterSelectionScreen::player1Stand)
      .Field("player2Stand", &CharacterSelectionScreen::player2Stand)
      .Field("moveCursorSound", &CharacterSelectionScreen::moveCursorSound)
      .Field("selectSound", &CharacterSelectionScreen::selectSound)
      .Field("cancelSound", &CharacterSelectionScreen::cancelSound)
      .Field("cursorKeys", &CharacterSelectionScreen::cursorKeys)
      .Field("backgroundTemplate", &CharacterSelectionScreen::backgroundTemplate)
      .Action("StepLeft", &CharacterSelectionScreen::StepLeft)
      .Action("StepRight", &CharacterSelectionScreen::StepRight)
      .Action("PointTile", &CharacterSelectionScreen::PointTile)
      .Action("Confirm", &CharacterSelectionScreen::Confirm)
      .Action("GoBack", &CharacterSelectionScreen::GoBack)
      .Action("RequestSelect", &CharacterSelectionScreen::RequestSelect);
}

// Resets the whole choice, since the same screen object can be shown again. The roster has to be
// filled first: the cursor start, the resume position and the tiles all depend on its size.
void CharacterSelectionScreen::OnShow() {
  const FightingConfig* config = FightingConfig::Current();
  characters_.clear();
  if (config) {
    for (const CharacterEntry* c : config->SelectableCharacters(config->mode)) {
      characters_.push_back(c->name);
    }
  } else {
    Log::Error("fighting", "character selection: no FightingConfig is live; the roster is empty");
  }
  if (characters_.empty() && config) {
    Log::Error("fighting", "character selection: the roster offers no fighter");
  }
  // Two or more fighters start the cursors at 0 and 1; with one or none both stay at 0, which
  // keeps the second cursor inside a list of one.
  cursors_ = {0, characters_.size() > 1 ? 1 : 0};
  // Has to be read before the exchange below empties resumeAt_, or it would be false at each
  // showing.
  resumed_ = resumeAt_.has_value();
  // The exchange uses the request up even when the roster is empty, so it serves one showing. The
  // position is clamped because the roster may be shorter by now: 9 in a list of four becomes 3.
  if (const std::optional<int> resume = std::exchange(resumeAt_, std::nullopt);
      resume && !characters_.empty()) {
    cursors_[0] = std::clamp(*resume, 0, static_cast<int>(characters_.size()) - 1);
  }
  chosen_ = {false, false};
  goingOn_ = false;
  if (!background_ && backgroundTemplate) {
    background_ = Instantiate(*backgroundTemplate, {0, 0, 0}, {1, 0, 0, 0});
  }
  SetFrameworkCamera(true);
  // Controls already held (the press that opened the screen) count from their next press.
  fightHeld_ = FightControlsHeld();
  fightPressed_ = {};
  // With two players the navigation would let one player's direction keys move the selection as
  // well as a cursor; OnHide turns it on again.
  if (UiEventSystem* ui = UiEventSystem::Current()) ui->SetNavigation(!TwoPlayers());
  OnShowCharacters();
  Refresh();
  ShowControls();
}

void CharacterSelectionScreen::OnHide() {
  for (Ref<GameObject>& model : models_) {
    if (model) Destroy(*model);
    model = nullptr;
  }
  // Forgetting the names matters as much as destroying the models: ShowModel returns early for a
  // name it has already shown, so the next showing would leave the stands empty for unchanged
  // fighters.
  shownModel_ = {};
  if (background_) {
    // Off at once, not only at the end of the frame: the next screen's set, with its own sun,
    // may already show in this frame.
    background_->SetActive(false);
    Destroy(*background_);
  }
  background_ = nullptr;
  SetFrameworkCamera(false);
  if (UiEventSystem* ui = UiEventSystem::Current()) ui->SetNavigation(true);
}

// A missing config counts as one player, the same reading as the cpuOpponent tests elsewhere in
// this class.
bool CharacterSelectionScreen::TwoPlayers() {
  const FightingConfig* config = FightingConfig::Current();
  return config && !config->player2IsCpu;
}

// Gives no bits at all with one player, so Update gathers no presses then. Player1(true) leaves
// out player 2's keys, which would otherwise steer both cursors at once.
std::array<fighting::PlayerInput, 2> CharacterSelectionScreen::FightControlsHeld() {
  if (!TwoPlayers()) return {};
  const ControlBindings& bindings = ControlBindings::Active();
  return {bindings.Player1(true), bindings.Player2()};
}

// Both labels are optional. With one player the first names both key sets, since both drive player
// 1, as in "Keyboard (WASD, arrows) + Pad 1".
void CharacterSelectionScreen::ShowControls() {
  const ControlBindings& bindings = ControlBindings::Active();
  const bool two = TwoPlayers();
  const std::array<Text*, 2> labels = {player1Controls.get(), player2Controls.get()};
  for (size_t side = 0; side < 2; ++side) {
    if (!labels[side]) continue;
    std::string text = side == 1 && !two ? std::string("Computer")
                                         : bindings.DevicesLabel(static_cast<int>(side), two);
    labels[side]->SetText(std::move(text));
  }
}

void CharacterSelectionScreen::Update() {
  FightingScreen::Update();
  // Connecting or removing a pad changes what DevicesLabel says, so the labels are rewritten just
  // on those frames.
  if (!Input::padChanges().empty()) ShowControls();
  const std::array<fighting::PlayerInput, 2> held = FightControlsHeld();
  for (size_t side = 0; side < 2; ++side) {
    // Keeps the bits that are down now and were not last frame: held 0101 after 0001 adds 0100.
    // They are or-ed in because several frames may pass before a fixed step takes them, and a
    // short tap must not get lost between.
    fightPressed_[side] |= static_cast<fighting::PlayerInput>(held[side] & ~fightHeld_[side]);
  }
  fightHeld_ = held;
}

void CharacterSelectionScreen::SetFrameworkCamera(bool on) {
  const FightingFramework* f = FightingFramework::Current();
  if (Camera* camera = f ? f->GetComponent<Camera>() : nullptr) camera->SetEnabled(on);
}

// Tile i shows roster entry i. SetActive is called both ways, so a tile hidden for a shorter
// roster comes back when a longer one is shown.
void CharacterSelectionScreen::OnShowCharacters() {
  const FightingConfig* config = FightingConfig::Current();
  for (size_t i = 0; i < tiles.size(); ++i) {
    Image* tile = tiles[i].get();
    if (!tile) continue;
    const CharacterEntry* entry =
        config && i < characters_.size() ? config->FindCharacter(characters_[i]) : nullptr;
    tile->gameObject().SetActive(entry != nullptr);
    if (!entry) continue;
    tile->sprite = entry->portrait;
    // A portrait is drawn in white to keep its own colours; without one the tile becomes a plain
    // area in the fighter's colour.
    tile->color = entry->portrait.empty() ? entry->color : Color{1, 1, 1, 1};
    if (Text* label = tile->gameObject().GetComponentInChildren<Text>(true)) {
      label->SetText(entry->name);
    }
  }
}

// Against the computer the chosen flag of player 1 is the switch: before it is set their keys
// drive cursor 0, afterwards cursor 1. Taking the choice back returns the keys to cursor 0 with no
// further bookkeeping.
int CharacterSelectionScreen::DrivenCursor(int player) const {
  const FightingConfig* config = FightingConfig::Current();
  const bool cpuOpponent = !config || config->player2IsCpu;
  if (player == 0 && cpuOpponent && chosen_[0]) return 1;
  return player == 1 ? 1 : 0;
}

// Acts on the input of one fixed step through one of three routes: fight controls for two players,
// option navigation, or cursor keys. The browse requests are taken before any of them, and nothing
// is read once the screen is going on.
void CharacterSelectionScreen::DoFixedUpdate() {
  if (goingOn_) return;
  // The requests come from the game's browse arrows, which stop at the ends of the roster.
  if (std::exchange(stepLeftRequest, false)) Step(0, -1, false);
  if (std::exchange(stepRightRequest, false)) Step(0, 1, false);
  if (TwoPlayers()) {
    // A dialog over the screen (a purchase's confirmation) takes the input: fight controls
    // pressed meanwhile move and choose nothing behind it.
    if (ModalUp()) fightPressed_ = {};
    // The loop tests goingOn_ as well, because player 1's confirm can complete the pair and player
    // 2 must not act after that.
    for (int player = 0; player < 2 && !goingOn_; ++player) {
      // Taking the bits out makes each press count once, even when several fixed steps run between
      // two frames. Moves come before the confirm, so left and light punch gathered together
      // choose the tile moved to.
      const auto pressed = std::exchange(fightPressed_[static_cast<size_t>(player)], 0);
      if (pressed & fighting::kInputLeft) StepLeft(player);
      if (pressed & fighting::kInputRight) StepRight(player);
      if (pressed & fighting::kInputLP) Confirm(player);
    }
  } else if (!cursorKeys) {
    // Cancel comes back through OnCancel on this route; the return keeps the Cancel test below
    // from handling the same press a second time.
    DefaultNavigation(moveCursorSound, selectSound, cancelSound);
    return;
  } else {
    if (WasPressed("Left")) StepLeft(0);
    if (WasPressed("Right")) StepRight(0);
    if (WasPressed("Submit")) Confirm(0);
  }
  if (WasPressed("Cancel")) {
    PlaySound(cancelSound, 0);
    TakeBackChoice();
  }
}

// Needs its own goingOn_ test, as it is a callback and may not pass through the one at the top of
// DoFixedUpdate.
void CharacterSelectionScreen::OnCancel() {
  if (!goingOn_) TakeBackChoice();
}

// Undoes one choice per call, the second side first; against the computer that is the reverse of
// the order in which they were made. With nothing chosen it leaves the screen, and skips the
// refresh.
void CharacterSelectionScreen::TakeBackChoice() {
  if (chosen_[1]) {
    chosen_[1] = false;
  } else if (chosen_[0]) {
    chosen_[0] = false;
  } else {
    GoBack();
    return;
  }
  Refresh();
}

void CharacterSelectionScreen::StepLeft(int player) { Step(player, -1, true); }
void CharacterSelectionScreen::StepRight(int player) { Step(player, 1, true); }

// Turns a step into a target position for the cursor that `player` drives now. When the target is
// the current tile, as at a clamped end or with a single fighter, nothing moves and no sound
// plays.
void CharacterSelectionScreen::Step(int player, int by, bool wrap) {
  const int count = static_cast<int>(characters_.size());
  if (count == 0) return;
  const size_t side = Side(DrivenCursor(player));
  // Adding count before the second remainder is needed because % keeps the sign in C++: from 0 one
  // step left among four gives -1, then 3. Clamping instead would stay at 0.
  const int to = wrap ? ((cursors_[side] + by) % count + count) % count
                      : std::clamp(cursors_[side] + by, 0, count - 1);
  if (to != cursors_[side]) MoveCursor(side, to);
}

// Positions outside the roster are dropped, not clamped, so a tile without a fighter does nothing.
void CharacterSelectionScreen::PointTile(int position) {
  if (position < 0 || position >= static_cast<int>(characters_.size())) return;
  const size_t side = Side(DrivenCursor(0));
  if (position != cursors_[side]) MoveCursor(side, position);
}

// Steps and clicks both end here, so this one test keeps a locked cursor on its fighter, whichever
// way the move came.
void CharacterSelectionScreen::MoveCursor(size_t side, int position) {
  if (chosen_[side] || goingOn_) return;
  cursors_[side] = position;
  PlaySound(moveCursorSound, 0);
  Refresh();
}

// The sound and the redraw follow a successful lock only; a refused or repeated confirm is silent.
// The refresh runs before GoToNext so "(ready)" is already visible during the delay.
void CharacterSelectionScreen::Confirm(int player) {
  if (goingOn_ || !TrySelectCharacter(player)) return;
  PlaySound(selectSound, 0);
  Refresh();
  if (chosen_[0] && chosen_[1]) GoToNext();
}

// Resolves the driven side before setting its flag, because setting chosen_[0] changes what
// DrivenCursor returns. An override has to set the flag itself or call this one, as Confirm looks
// at the flags to decide whether to go on.
bool CharacterSelectionScreen::TrySelectCharacter(int player) {
  const size_t side = Side(DrivenCursor(player));
  if (characters_.empty() || chosen_[side]) return false;
  // Each human takes a fighter they may play; the computer's fighter needs no such leave.
  const bool human = side == 0 || TwoPlayers();
  if (human && !CanChoose(cursors_[side])) return false;
  chosen_[side] = true;
  return true;
}

bool CharacterSelectionScreen::CanChoose(int) { return true; }

void CharacterSelectionScreen::OnModelShown(int, GameObject&, int) {}

void CharacterSelectionScreen::RequestSelect(int position) {
  if (goingOn_ || chosen_[0] || position != cursors_[0]) return;
  Confirm(0);
  const FightingConfig* config = FightingConfig::Current();
  const bool cpuOpponent = !config || config->player2IsCpu;
  // The first Confirm has moved player 1's control to the opponent's cursor, so the same call now
  // locks side 1. With a fresh roster of three, a request for position 0 takes fighters 0 and 1
  // and goes on. If CanChoose refused the first, chosen_[0] is still false and the opponent is
  // left alone.
  if (cpuOpponent && chosen_[0] && !chosen_[1]) Confirm(0);
}

// Sets the side named by `player`, not the one it drives, with no sound and no regard to a locked
// choice. The empty list needs its own case because std::clamp requires the lower bound not to
// exceed the upper, which would be -1.
void CharacterSelectionScreen::SetCursor(int player, int position) {
  const int count = static_cast<int>(characters_.size());
  cursors_[Side(player)] = count ? std::clamp(position, 0, count - 1) : 0;
  Refresh();
}

// The empty check guards the indexing below: the cursors are 0 even when there is no element 0.
void CharacterSelectionScreen::StoreChoices() {
  FightingConfig* config = FightingConfig::Current();
  if (!config || characters_.empty()) return;
  config->player1Choice = characters_[static_cast<size_t>(cursors_[0])];
  config->player2Choice = characters_[static_cast<size_t>(cursors_[1])];
}

// Without a config it returns before goingOn_ is set, so the screen keeps taking input instead of
// freezing.
void CharacterSelectionScreen::GoToNext() {
  if (!FightingConfig::Current()) return;
  StoreChoices();
  // Blocks moves, confirms and cancels during the delay, so the names just stored still match what
  // is on screen. OnShow clears it.
  goingOn_ = true;
  // The callback captures nothing and looks the framework up when it runs, so it holds no pointer
  // to this screen across the wait.
  DelayedAction(kDelayBeforeNext, [] {
    if (FightingFramework* f = FightingFramework::Current()) f->OnCharactersChosen();
  });
}

void CharacterSelectionScreen::GoBack() {
  FightingFramework* f = Framework("going back");
  const FightingConfig* config = FightingConfig::Current();
  if (!f) return;
  if (config && config->mode == FightingMode::Versus && f->versusModeScreen) {
    f->ShowScreen(f->versusModeScreen.get(), true);
  } else {
    f->GoToMainMenu(true);
  }
}

// Rebuilds what is visible from cursors_, chosen_ and characters_, so any change to those has to
// be followed by a call. It can be repeated freely: ShowModel leaves an unchanged model standing.
void CharacterSelectionScreen::Refresh() {
  Ref<RectTransform> cursorFrames[2] = {player1Cursor, player2Cursor};
  Ref<Text> names[2] = {player1Name, player2Name};
  const FightingConfig* config = FightingConfig::Current();
  const bool cpu = !config || config->player2IsCpu;
  for (size_t side = 0; side < 2; ++side) {
    const size_t at = static_cast<size_t>(cursors_[side]);
    // The roster may be longer than the row of tiles. A cursor beyond the last tile loses its
    // frame, while its name and model are still shown.
    const bool hasTile = at < tiles.size() && tiles[at] && at < characters_.size();
    // The computer's cursor appears once player 1 has a fighter and moves on to pick it.
    const bool inPlay = side == 0 || !cpu || chosen_[0];
    if (RectTransform* frame = cursorFrames[side].get()) {
      frame->gameObject().SetActive(hasTile && inPlay);
      if (hasTile) {
        const auto* tile = tiles[at]->GetComponent<RectTransform>();
        if (tile) {
          frame->anchorMin = tile->anchorMin;
          frame->anchorMax = tile->anchorMax;
          frame->pivot = tile->pivot;
          frame->anchoredPosition = tile->anchoredPosition;
          const float margin = kCursorMargin[side];
          // The margin counts on both sides, so a tile 100 wide gets a frame of 116 for player 1
          // and 132 for player 2.
          frame->sizeDelta = tile->sizeDelta + Vector2{2 * margin, 2 * margin};
        }
      }
    }
    if (Text* label = names[side].get()) {
      const std::string who = side == 0 ? "Player 1" : cpu ? "CPU" : "Player 2";
      const std::string name = at < characters_.size() ? characters_[at] : "-";
      label->SetText(who + ": " + name + (chosen_[side] ? " (ready)" : ""));
    }
    ShowModel(side);
  }
  if (Text* text = prompt.get()) text->SetText(PromptText());
}

// With two players either may choose first, so player 1 is asked alone when player 2 is already
// locked in; the line for both needs neither to have chosen.
std::string CharacterSelectionScreen::PromptText() const {
  const bool cpu = !TwoPlayers();
  if (chosen_[0] && chosen_[1]) return "Get ready!";
  if (!chosen_[0]) {
    if (cpu || chosen_[1]) return "Player 1: choose your fighter";
    return fmt::format("Choose your fighters (P1: {} or pad 1, P2: {} or pad 2)",
                       ChoosingKeys(BindingSlot::Key), ChoosingKeys(BindingSlot::Player2Key));
  }
  return cpu ? "Choose your opponent" : "Player 2: choose your fighter";
}

// Swaps the model on one stand when the hovered name differs from the one last shown. Without that
// comparison each refresh, even one for the other player's move, would rebuild the model and
// restart its animation.
void CharacterSelectionScreen::ShowModel(size_t side) {
  Transform* stand = (side == 0 ? player1Stand : player2Stand).get();
  const FightingConfig* config = FightingConfig::Current();
  const size_t at = static_cast<size_t>(cursors_[side]);
  const std::string name = at < characters_.size() ? characters_[at] : "";
  if (!stand || !config || name == shownModel_[side]) return;
  if (models_[side]) Destroy(*models_[side]);
  models_[side] = nullptr;
  // Recorded before the lookup, so a fighter without an entry or model leaves the stand empty and
  // is not looked up again at each refresh.
  shownModel_[side] = name;
  const CharacterEntry* entry = config->FindCharacter(name);
  if (!entry || !entry->model) return;
  models_[side] = Instantiate(*entry->model, stand->position(), stand->rotation(), stand);
  // The fighter stands in its guard (a model's clips are in name order, so none plays first).
  if (Animation* animation = models_[side] ? models_[side]->GetComponent<Animation>() : nullptr)
    animation->Play("idle");
  if (models_[side]) OnModelShown(side == 0 ? 0 : 1, *models_[side], cursors_[side]);
}

}  // namespace rb
