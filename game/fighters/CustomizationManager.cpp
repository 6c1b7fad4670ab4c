/*
 * Runs the screen where the player dresses one fighter. Enabling it instantiates the model picked
 * by the static selectedCharacter, and disabling it destroys that model. The view methods move id
 * to a clothing slot and switch cameras and panels. The piece buttons then pass id to the model's
 * CharacterProperties, and the status that comes back goes through DoChangeBtns, which picks the
 * buy, select or selected control. A purchase result takes a separate path, a timed message
 * sequence.
 */
#include "game/fighters/CustomizationManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"

#include "fighting/CharacterSelectionScreen.h"
#include "fighting/FightingFramework.h"
#include "vcam/VirtualCamera.h"

#include "game/fighters/CharacterProperties.h"
#include "game/fighters/RotateFighter.h"

namespace rb {
namespace {

// An empty reference is skipped, so a scene that leaves a widget out still runs the rest of the
// screen.
void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.get()) go->SetActive(shown);
}

void Activate(const Ref<VirtualCamera>& camera, bool active) {
  if (VirtualCamera* c = camera.get()) c->gameObject().SetActive(active);
}

// These numbers must match the slot order CharacterProperties uses; slot 1, tops, has no close
// view here.
constexpr int kHairs = 0, kBottoms = 2, kGloves = 3, kShoes = 4;

}  // namespace

int CustomizationManager::selectedCharacter = 0;

void CustomizationManager::Register(TypeRegistry& r) {
  // The strings are the names fields and actions are registered under, so renaming a member must
  // leave its string alone, or data that uses the name stops matching.
  r.Register<CustomizationManager>("CustomizationManager")
      .Field("CharacterPrefabs", &CustomizationManager::CharacterPrefabs)
      .Field("SpawnPoint", &CustomizationManager::SpawnPoint)
      .Field("mainCam", &CustomizationManager::mainCam)
      .Field("headCam", &CustomizationManager::headCam)
      .Field("GlovesCam", &CustomizationManager::GlovesCam)
      .Field("BottomsCamera", &CustomizationManager::BottomsCamera)
      .Field("ShoesCamera", &CustomizationManager::ShoesCamera)
      .Field("g", &CustomizationManager::g)
      .Field("ButtonsPanel", &CustomizationManager::ButtonsPanel)
      .Field("BackBtn", &CustomizationManager::BackBtn)
      .Field("ChangeBtns", &CustomizationManager::ChangeBtns)
      .Field("SelectBtn", &CustomizationManager::SelectBtn)
      .Field("BuyBtn", &CustomizationManager::BuyBtn)
      .Field("SelectedBtn", &CustomizationManager::SelectedBtn)
      .Field("nocash", &CustomizationManager::nocash)
      .Field("unlocked", &CustomizationManager::unlocked)
      .Field("customizationAnimator", &CustomizationManager::customizationAnimator)
      .Field("id", &CustomizationManager::id)
      .Field("priceText", &CustomizationManager::priceText)
      .Field("TitleText", &CustomizationManager::TitleText)
      .Field("MainPanel", &CustomizationManager::MainPanel)
      .Action("_mainCameraView", &CustomizationManager::_mainCameraView)
      .Action("_headCameraView", &CustomizationManager::_headCameraView)
      .Action("_glovesCameraView", &CustomizationManager::_glovesCameraView)
      .Action("_bottomsCameraView", &CustomizationManager::_bottomsCameraView)
      .Action("_shoesCameraView", &CustomizationManager::_shoesCameraView)
      .Action("Previous", &CustomizationManager::Previous)
      .Action("Next", &CustomizationManager::Next)
      .Action("Select", &CustomizationManager::Select)
      .Action("Unlock", &CustomizationManager::Unlock)
      .Action("Back", &CustomizationManager::Back);
}

void CustomizationManager::OnEnable() {
  PlayerPrefs::Save();
  LoadCharacter();
  _mainCameraView(1);
}

void CustomizationManager::OnDisable() {
  // The sequence is stopped first so it cannot switch a message back on. Its own closing steps
  // then never run, which is why both messages are hidden by hand here.
  StopAllCoroutines();
  Show(nocash, false);
  Show(unlocked, false);
  if (GameObject* model = g.get()) Destroy(*model);
  g.reset();
}

// Looked up afresh on each call, since the model comes and goes with the screen. Without a model
// or a record it gives null, and the button handlers then do nothing.
CharacterProperties* CustomizationManager::Record() const {
  GameObject* model = g.get();
  return model ? model->GetComponent<CharacterProperties>() : nullptr;
}

void CustomizationManager::LoadCharacter() {
  // The range test has to come before the indexing. With three templates, -1 and 3 are both
  // refused, as is an empty entry; g is then not assigned and the screen opens without a model.
  if (selectedCharacter < 0 || selectedCharacter >= static_cast<int>(CharacterPrefabs.size()) ||
      !CharacterPrefabs[static_cast<size_t>(selectedCharacter)]) {
    Log::Error("fighters", "CustomizationManager: no fighter model for CharacterId {} ({} models)",
               selectedCharacter, CharacterPrefabs.size());
    return;
  }
  // Without a spawn point the screen's own transform serves as the stand.
  Transform* spawn = SpawnPoint.get();
  if (!spawn) spawn = &transform();
  GameObject* model = Instantiate(*CharacterPrefabs[static_cast<size_t>(selectedCharacter)],
                                  spawn->position(), spawn->rotation());
  if (!model) return;
  g = model;
  if (customizationAnimator) {
    Animator* poses = model->GetComponent<Animator>();
    // A model may come without an Animator, so one is added before the controller is set.
    if (!poses) poses = &model->AddComponent<Animator>();
    poses->SetController(customizationAnimator->name());
  }
  model->transform().SetParent(spawn);
  if (auto* turntable = spawn->gameObject().GetComponent<RotateFighter>()) turntable->g = model;
}

void CustomizationManager::SendTrigger(const char* trigger) {
  GameObject* model = g.get();
  if (!model) return;
  if (auto* poses = model->GetComponent<Animator>()) poses->SetTrigger(trigger);
}

void CustomizationManager::_mainCameraView(int x) {
  // No slot is current in this view; -1 lies outside the record's 0..4, and the piece controls are
  // hidden with ChangeBtns.
  id = -1;
  if (Text* title = TitleText.get()) title->SetText("Customize your Fighter");
  Show(ChangeBtns, false);
  Show(BackBtn, false);
  Show(ButtonsPanel, true);
  // The main camera goes on before the close ones go off, so the switch never passes through a
  // state with all of them off.
  Activate(mainCam, true);
  Activate(headCam, false);
  Activate(GlovesCam, false);
  Activate(BottomsCamera, false);
  Activate(ShoesCamera, false);
  // OnEnable passes 1 because the model was just built and has not been sent to a close view yet.
  if (x != 1) SendTrigger("main");
}

void CustomizationManager::CloseView(int slot, const char* title, VirtualCamera* camera,
                                     const char* trigger) {
  // Set before the status query at the end, because both that query and the price lookup in
  // DoChangeBtns work on id.
  id = slot;
  if (Text* text = TitleText.get()) text->SetText(title);
  Show(ChangeBtns, true);
  Show(BackBtn, true);
  Show(ButtonsPanel, false);
  if (camera) camera->gameObject().SetActive(true);
  // Only the main camera is turned off here. The other close cameras are turned off by
  // _mainCameraView, so moving between two close views relies on passing through the overall view.
  Activate(mainCam, false);
  SendTrigger(trigger);
  // The buy / select / selected control is this slot's, not the one the last view left.
  if (CharacterProperties* record = Record()) DoChangeBtns(record->checkStatus(id));
}

void CustomizationManager::_headCameraView() {
  CloseView(kHairs, "Select Hairs", headCam.get(), "head");
}
void CustomizationManager::_glovesCameraView() {
  CloseView(kGloves, "Select Gloves", GlovesCam.get(), "glove");
}
void CustomizationManager::_bottomsCameraView() {
  CloseView(kBottoms, "Select Bottoms", BottomsCamera.get(), "bottom");
}
void CustomizationManager::_shoesCameraView() {
  CloseView(kShoes, "Select Shoes", ShoesCamera.get(), "shoes");
}

void CustomizationManager::Previous() {
  // The record moves its current piece and answers for the new one, so the control follows the
  // step. At the end of the list the piece stays put and the same control is shown again.
  if (CharacterProperties* record = Record()) DoChangeBtns(record->Previous(id));
}

void CustomizationManager::Next() {
  if (CharacterProperties* record = Record()) DoChangeBtns(record->Next(id));
}

void CustomizationManager::Select() {
  if (CharacterProperties* record = Record()) DoChangeBtns(record->SelectItem(id));
}

void CustomizationManager::Unlock() {
  // The answer is a purchase result, not an item status: 0 means refused and 1 bought, while
  // DoChangeBtns would read them as buy and select. It therefore goes to showMessage.
  if (CharacterProperties* record = Record()) showMessage(record->UnlockItem(id));
}

void CustomizationManager::DoChangeBtns(int xx) {
  // For 0, 1 and 2 exactly one of the three controls is left on; another value leaves them as they
  // were.
  switch (xx) {
    case 2:
      Show(SelectedBtn, true);
      Show(SelectBtn, false);
      Show(BuyBtn, false);
      break;
    case 1:
      Show(SelectBtn, true);
      Show(BuyBtn, false);
      Show(SelectedBtn, false);
      break;
    case 0:
      // The price is written before the buy control appears. With piece 3 current it reads 150;
      // without a record it reads 0.
      if (Text* price = priceText.get()) {
        const CharacterProperties* record = Record();
        price->SetText(std::to_string(record ? record->getPrice(id) : 0));
      }
      Show(BuyBtn, true);
      Show(SelectedBtn, false);
      Show(SelectBtn, false);
      break;
    default:
      break;
  }
}

void CustomizationManager::showMessage(int xx) { StartCoroutine(MessageSequence(xx)); }

Sequence CustomizationManager::MessageSequence(int bought) {
  Show(nocash, false);
  Show(unlocked, false);
  // Both messages stay off until the end of the frame, so a repeat of the same message is switched
  // on anew.
  co_await endOfFrame();
  if (bought == 1) {
    // Buying does not wear the piece, so the control moves from buy to select. SelectedBtn needs
    // no change, as DoChangeBtns turned it off when it showed the buy control.
    Show(BuyBtn, false);
    Show(SelectBtn, true);
    Show(unlocked, true);
  } else {
    Show(nocash, true);
  }
  co_await seconds(kMessageSeconds);
  Show(nocash, false);
  Show(unlocked, false);
}

void CustomizationManager::Back() {
  if (auto* framework = FindObjectOfType<FightingFramework>()) {
    if (auto* camera = framework->GetComponent<Camera>()) camera->SetEnabled(true);
    FightingScreen* selection = framework->characterSelectionScreen.get();
    // The selection comes back on the fighter that was being dressed.
    if (auto* roster = selection ? selection->GetComponent<CharacterSelectionScreen>() : nullptr) {
      roster->ResumeAt(selectedCharacter);
    }
    framework->ShowScreen(selection, true);
  } else {
    Log::Error("fighters", "CustomizationManager: no FightingFramework to return to");
  }
  // Runs even without a framework, and last: deactivating the object leads to OnDisable, which
  // ends the message sequence and destroys the model.
  gameObject().SetActive(false);
}

}  // namespace rb
