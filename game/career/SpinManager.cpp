/*
 * Decides when the wheel may be turned for free and which of the two spin buttons shows. A free
 * spin waits when the stored flag is set or when the time since the stored stamp exceeds
 * TimeToOpen. Start loads the stamp, FixedUpdate watches for the wait to end, and UseFreeSpin
 * resets both stamp and flag before it turns the wheel. The flag is shared through the store with
 * the ad reward, which sets it to grant a turn.
 */
#include "game/career/SpinManager.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/WallClock.h"

#include "engine/assets/FieldCodec.h"
#include "engine/input/InputState.h"
#include "engine/store/PlayerPrefs.h"

#include "game/ads/AdsDialog.h"
#include "game/career/GameAds.h"

namespace rb {
namespace {

std::uint64_t NowTicks() {
  return static_cast<std::uint64_t>(EngineContext::Current().clock->Now().ticks());
}

}  // namespace

void SpinManager::Register(TypeRegistry& r) {
  r.Register<SpinManager>("SpinManager")
      .Field("FreeSpinBtn", &SpinManager::FreeSpinBtn)
      .Field("SpinBtn", &SpinManager::SpinBtn)
      .Field("timeText", &SpinManager::timeText)
      .Field("TimeToOpen", &SpinManager::TimeToOpen)
      .Field("_spinPanel", &SpinManager::_spinPanel)
      .Field("_spinWheel", &SpinManager::_spinWheel)
      .Field("isSpinPanelOpened", &SpinManager::isSpinPanelOpened)
      .Action("UseFreeSpin", &SpinManager::UseFreeSpin)
      .Action("UsePaidSpin", &SpinManager::UsePaidSpin)
      .Action("OpenSpinPanel", &SpinManager::OpenSpinPanel)
      .Action("CloseSpinPanel", &SpinManager::CloseSpinPanel);
}

void SpinManager::Start() {
  // A stamp that is not a tick count (a damaged or hand-edited store) counts as absent.
  std::uint64_t stamp = 0;
  bool haveStamp = false;
  if (PlayerPrefs::HasKey(kLastFreeSpinUsedKey)) {
    const std::string text = PlayerPrefs::GetString(kLastFreeSpinUsedKey, "");
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, stamp);
    // The whole text must be digits: "12x" stops before the end and a number too large for 64 bits
    // sets the error. The upper bound keeps the stamp within what DateTime can hold.
    haveStamp = !text.empty() && error == std::errc() && last == end &&
                stamp <= static_cast<std::uint64_t>(DateTime::kMaxTicks);
    if (!haveStamp) {
      Log::Error("career",
                 "SpinManager: the stored lastFreeSpinUsed '{}' is not a tick count; counted as "
                 "absent.",
                 text);
    }
  }
  if (haveStamp) {
    lastFreeSpinUsed = stamp;
  } else {
    // Without a usable stamp the wait begins now, so a missing or damaged one does not count as a
    // wait long over.
    StampNow();
  }
  // On the first start the flag makes a free spin available at once, although the stamp has only
  // just begun the wait.
  if (!PlayerPrefs::HasKey(kHasFreeSpinKey)) PlayerPrefs::SetInt(kHasFreeSpinKey, 1);
  // When a free spin waits, the buttons are left as they are; FixedUpdate swaps them if the free
  // one is off.
  if (!HasFreeSpin()) {
    if (FreeSpinBtn) FreeSpinBtn->SetActive(false);
    if (SpinBtn) SpinBtn->SetActive(true);
  }
}

void SpinManager::StampNow() {
  lastFreeSpinUsed = NowTicks();
  PlayerPrefs::SetString(kLastFreeSpinUsedKey, std::to_string(lastFreeSpinUsed));
}

double SpinManager::RemainingSeconds() const {
  const std::uint64_t now = NowTicks();
  // A tick is 100 ns, so 10000 make a millisecond. The comparison comes first because an unsigned
  // difference would wrap to a huge value: with TimeToOpen at 3600000, 25000000 ticks are 2500 ms
  // and leave 3597.5 seconds.
  const std::uint64_t elapsedMs = now > lastFreeSpinUsed ? (now - lastFreeSpinUsed) / 10000 : 0;
  return (static_cast<double>(TimeToOpen) - static_cast<double>(elapsedMs)) / 1000.0;
}

bool SpinManager::HasFreeSpin() {
  if (PlayerPrefs::GetInt(kHasFreeSpinKey, 0) > 0) return true;
  // The flag is not written here; the answer follows from the stamp on each call until UseFreeSpin
  // renews it. Exactly 0 seconds left still counts as waiting.
  if (RemainingSeconds() < 0) {
    if (timeText) timeText->SetText("00:00:00");
    return true;
  }
  return false;
}

void SpinManager::UpdateText() {
  if (!timeText) return;
  const double remaining = RemainingSeconds();
  const long long s = remaining > 0 ? static_cast<long long>(std::trunc(remaining)) : 0;
  // Hours are not wrapped into days. 3597.5 seconds left are cut to 3597 and show as "0h 59m 57s".
  timeText->SetText(fmt::format("{}h {:02}m {:02}s", s / 3600, (s % 3600) / 60, (s % 3600) % 60));
}

void SpinManager::FixedUpdate() {
  // While the free-spin button is on there is nothing to count, and the store is not read on each
  // step.
  if (FreeSpinBtn && FreeSpinBtn->activeSelf()) return;
  UpdateText();
  if (HasFreeSpin()) {
    if (FreeSpinBtn) FreeSpinBtn->SetActive(true);
    if (SpinBtn) SpinBtn->SetActive(false);
  }
}

void SpinManager::Update() {
  if (!isSpinPanelOpened || AdsDialog::AnyOpen()) return;
  // While a full-screen ad is on screen the Cancel input closes the ad, not the panel under it.
  if (FullScreenAdShowing()) return;
  if (Input::GetButtonDown("Cancel")) CloseSpinPanel();
}

void SpinManager::UseFreeSpin() {
  // The free spin is spent only on a turn that happens.
  if (_spinWheel && _spinWheel->spinning) return;
  if (!HasFreeSpin()) {
    Log::Info("career", "SpinManager: no free spin waits yet.");
    return;
  }
  // Stamp and flag must both be reset. With the flag alone cleared, an old stamp would still read
  // as a finished wait and give another free spin at once.
  StampNow();
  if (FreeSpinBtn) FreeSpinBtn->SetActive(false);
  if (SpinBtn) SpinBtn->SetActive(true);
  PlayerPrefs::SetInt(kHasFreeSpinKey, 0);
  // Saved before the wheel turns, so quitting during the turn does not bring the free spin back.
  PlayerPrefs::Save();
  if (_spinWheel) _spinWheel->Spin(0);
}

void SpinManager::UsePaidSpin() {
  // Kind 1 has the wheel take the coins itself, after it has made sure that it can turn.
  if (_spinWheel) _spinWheel->Spin(1);
}

void SpinManager::OpenSpinPanel() {
  isSpinPanelOpened = true;
  if (_spinPanel) _spinPanel->SetActive(true);
}

void SpinManager::CloseSpinPanel() {
  isSpinPanelOpened = false;
  if (_spinPanel) _spinPanel->SetActive(false);
}

}  // namespace rb
