#pragma once
#include <functional>
#include <utility>

#include "engine/core/EngineSystem.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Ref.h"

#include "ads/AdsProfile.h"
#include "ads/AdsSdk.h"

namespace rb {

/// Runs the ads SDK inside the engine. At the start of every frame it moves the SDK's clock by the
/// frame's real duration, so every callback due by then runs on the SDK worker just before the
/// engine drains its main-thread queue; callbacks made with OnMainThread post their work to that
/// queue, so the game handles them on the main thread, in the order the SDK sent them, in the
/// same frame. One host exists at a time.
class AdsHost : public EngineSystem {
 public:
  /// Starts an SDK following `profile`; its callbacks are handed to `mainThread`.
  AdsHost(AdsProfile profile, MainThreadQueue& mainThread);
  /// Shuts the SDK down (pending SDK events are dropped).
  ~AdsHost() override;
  AdsHost(const AdsHost&) = delete;
  AdsHost& operator=(const AdsHost&) = delete;

  /// The host in use, or nullptr when none runs. Main thread only.
  static AdsHost* Current();

  /// The SDK.
  AdsSdk& sdk() { return sdk_; }
  /// Delivers the SDK callbacks due after `unscaledDeltaTime` more seconds.
  void OnFrameBegin(double unscaledDeltaTime) override;
  /// The window gained the focus.
  void ReportForeground();
  /// The window lost the focus.
  void ReportBackground();

  /// A callback to hand to the SDK: called on the worker with any arguments, it copies them and
  /// posts `handler(*target, arguments...)` to the main thread, where it is skipped if `target`
  /// has been destroyed meanwhile. `handler` is a callable or a member function of T.
  template <class T, class Handler>
  auto OnMainThread(Ref<T> target, Handler handler) {
    return [queue = &mainThread_, target = std::move(target),
            handler = std::move(handler)](const auto&... args) {
      queue->Post([target, handler, ... copies = args] {
        if (T* live = target.get()) std::invoke(handler, *live, copies...);
      });
    };
  }

 private:
  MainThreadQueue& mainThread_;
  AdsSdk sdk_;
};

}  // namespace rb
