#include "game/ads/AdsDialog.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include "engine/assets/FieldCodec.h"
#include "engine/input/InputState.h"

#include "ads/AdsHost.h"

namespace rb {

std::vector<Ref<AdsDialog>> AdsDialog::open_;

void AdsDialog::Register(TypeRegistry& r) {
  r.Register<AdsDialog>("AdsDialog")
      .Action("Open", &AdsDialog::Open)
      .Action("Close", &AdsDialog::Close);
}

void AdsDialog::OnEnable() {
  // Closing a dialog changes the list, so close from a copy.
  const std::vector<Ref<AdsDialog>> others = open_;
  for (const Ref<AdsDialog>& other : others) {
    if (other && other.get() != this) other->Close();
  }
  open_.push_back(Ref<AdsDialog>(this));
}

void AdsDialog::OnDisable() {
  std::erase_if(open_, [this](const Ref<AdsDialog>& d) { return !d || d.get() == this; });
}

void AdsDialog::Update() {
  // While a full-screen ad is on screen the Cancel input closes the ad, not the dialog under it.
  AdsHost* host = AdsHost::Current();
  if (host && host->sdk().PresentedAd()) return;
  if (Input::GetButtonDown("Cancel")) Close();
}

void AdsDialog::Open() { gameObject().SetActive(true); }

void AdsDialog::Close() { gameObject().SetActive(false); }

bool AdsDialog::AnyOpen() {
  return std::any_of(open_.begin(), open_.end(), [](const Ref<AdsDialog>& d) { return bool(d); });
}

}  // namespace rb
