/*
 * Registers itself as the current host and passes frame time and focus changes on to the SDK it
 * owns.
 */
#include "ads/AdsHost.h"

#include <stdexcept>

namespace rb {
namespace {
AdsHost* current = nullptr;
}

AdsHost::AdsHost(AdsProfile profile, MainThreadQueue& mainThread)
    : mainThread_(mainThread), sdk_(std::move(profile)) {
  // A throwing constructor skips ~AdsHost, so the running host stays registered, while the sdk_
  // built here is still destroyed.
  if (current) throw std::logic_error("only one AdsHost may run at a time");
  current = this;
}

AdsHost::~AdsHost() {
  if (current == this) current = nullptr;
}

AdsHost* AdsHost::Current() { return current; }

void AdsHost::OnFrameBegin(double unscaledDeltaTime) { sdk_.Advance(unscaledDeltaTime); }

void AdsHost::ReportForeground() { sdk_.AppStates().ReportForeground(); }

void AdsHost::ReportBackground() { sdk_.AppStates().ReportBackground(); }

}  // namespace rb
