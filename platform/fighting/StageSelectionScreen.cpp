/*
 * Walks the config's stage list and stores the chosen index, or steps aside for a game's own
 * selection when stageList is set but inactive. shown_ is the index on display and reaches
 * config->selectedStage only in SelectStage, so going back leaves the stored choice alone.
 * goingOn_ locks the list after a choice until OnShow runs again. DoFixedUpdate decides between
 * the two ways of working at every step.
 */
#include "fighting/StageSelectionScreen.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/ui/UiEventSystem.h"

#include "fighting/FightingConfig.h"
#include "fighting/FightingFramework.h"

namespace rb {

void StageSelectionScreen::Register(TypeRegistry& r) {
  r.Register<StageSelectionScreen>("StageSelectionScreen")
      .Inherit<FightingScreen>()
      .Field("stageName", &StageSelectionScreen::stageName)
      .Field("stageList", &StageSelectionScreen::stageList)
      .Field("moveCursorSound", &StageSelectionScreen::moveCursorSound)
      .Field("selectSound", &StageSelectionScreen::selectSound)
      .Field("cancelSound", &StageSelectionScreen::cancelSound)
      .Action("StepLeft", &StageSelectionScreen::StepLeft)
      .Action("StepRight", &StageSelectionScreen::StepRight)
      .Action("SelectStage", &StageSelectionScreen::SelectStage)
      .Action("GoBack", &StageSelectionScreen::GoBack);
}

void StageSelectionScreen::OnShow() {
  const FightingConfig* config = FightingConfig::Current();
  const int count = config ? static_cast<int>(config->stages.size()) : 0;
  // The index stored in the config may not fit the list: 7 with five stages becomes 4. An empty
  // list is handled apart, because clamp needs its upper bound to be no lower than its lower one.
  shown_ = count ? std::clamp(config->selectedStage, 0, count - 1) : 0;
  goingOn_ = false;
  Refresh();
  if (showsOwnSelection()) HighlightOption(true);
}

bool StageSelectionScreen::showsOwnSelection() const {
  // Without a stageList this is false, and the screen works as the plain stage list.
  return stageList && !stageList->activeInHierarchy();
}

void StageSelectionScreen::DoFixedUpdate() {
  if (showsOwnSelection()) {
    // A choice may hide the selected option (another panel of the game's selection shows).
    if (const UiEventSystem* ui = UiEventSystem::Current();
        ui && !(ui->selected() && ui->selected()->isActiveAndEnabled())) {
      // This runs before the navigation so that a Submit sound is not played over a hidden option.
      HighlightOption(true);
    }
    DefaultNavigation(moveCursorSound, selectSound, cancelSound);
    return;
  }
  // After a choice Cancel is ignored too, so the player cannot back out while the next screen is
  // on its way.
  if (goingOn_) return;
  // The steps come before Submit, so a Submit gathered in the same fixed step takes the stage just
  // moved to.
  if (WasPressed("Left")) StepLeft();
  if (WasPressed("Right")) StepRight();
  if (WasPressed("Submit")) SelectStage();
  if (WasPressed("Cancel")) {
    PlaySound(cancelSound, 0);
    GoBack();
  }
}

void StageSelectionScreen::StepLeft() { Step(-1); }
void StageSelectionScreen::StepRight() { Step(1); }

void StageSelectionScreen::Step(int by) {
  const FightingConfig* config = FightingConfig::Current();
  const int count = config ? static_cast<int>(config->stages.size()) : 0;
  if (count == 0 || goingOn_) return;
  // The remainder of a negative number is negative in C++, hence the added count: with five
  // stages, a step left from 0 gives -1, then 4, and a step right from 4 gives 0.
  shown_ = ((shown_ + by) % count + count) % count;
  PlaySound(moveCursorSound, 0);
  Refresh();
}

void StageSelectionScreen::SelectStage() {
  FightingConfig* config = FightingConfig::Current();
  if (!config || goingOn_) return;
  // An empty list is logged but does not stop the flow.
  if (config->stages.empty()) {
    Log::Error("fighting", "stage selection: the config lists no stage; the battle has none");
  }
  config->selectedStage = shown_;
  PlaySound(selectSound, 0);
  // The lock is set before GoToNext, so a second SelectStage during the change of screen does
  // nothing.
  goingOn_ = true;
  GoToNext();
}

void StageSelectionScreen::GoToNext() {
  if (FightingFramework* f = Framework("going on to the battle")) f->OnStageChosen();
}

void StageSelectionScreen::GoBack() {
  FightingFramework* f = Framework("going back");
  const FightingConfig* config = FightingConfig::Current();
  if (!f) return;
  if (showsOwnSelection() || (config && config->mode == FightingMode::Story)) {
    f->GoToMainMenu(true);
  } else {
    f->ShowScreen(f->characterSelectionScreen.get(), true);
  }
}

void StageSelectionScreen::Refresh() {
  const FightingConfig* config = FightingConfig::Current();
  if (!stageName) return;
  if (!config || config->stages.empty()) {
    stageName->SetText("No stage");
    return;
  }
  // The index needs no check here because OnShow clamps it and Step wraps it; this holds as long
  // as the list does not shrink while the screen is up.
  const StageEntry& stage = config->stages[static_cast<size_t>(shown_)];
  stageName->SetText(fmt::format("< {} >   {}/{}", stage.name, shown_ + 1, config->stages.size()));
}

}  // namespace rb
