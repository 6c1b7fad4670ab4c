#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "ads/AppState.h"

namespace rb {

class AdDispatcher;

/// Tells listeners when the application goes to the background or comes back to the foreground.
/// The host reports focus changes; listeners hear about them on the SDK's worker thread after the
/// event latency. A new listener is first told the state current when it registered.
class AppStateNotifier {
 public:
  /// Receives the new state, on the worker thread.
  using Listener = std::function<void(AppState)>;
  /// Identifies a registered listener; 0 is never a valid token.
  using ListenerToken = std::uint64_t;

  /// A notifier posting on `dispatcher`, with `latency` giving the current event latency.
  AppStateNotifier(AdDispatcher& dispatcher, std::function<double()> latency);
  AppStateNotifier(const AppStateNotifier&) = delete;
  AppStateNotifier& operator=(const AppStateNotifier&) = delete;

  /// Registers a listener and schedules telling it the current state; returns its token (0, with
  /// an error logged, for an empty listener).
  ListenerToken AddListener(Listener listener);
  /// Unregisters a listener; once this returns it is never called again. Unknown tokens are
  /// ignored.
  void RemoveListener(ListenerToken token);
  /// The host gained the focus; a report of the state already current is ignored.
  void ReportForeground();
  /// The host lost the focus; a report of the state already current is ignored.
  void ReportBackground();
  /// The state last reported (Foreground at launch).
  AppState State() const;

 private:
  void Report(AppState state);
  void Deliver(ListenerToken token, AppState state);

  AdDispatcher& dispatcher_;
  std::function<double()> latency_;
  mutable std::mutex mutex_;
  AppState state_ = AppState::Foreground;
  ListenerToken nextToken_ = 1;
  std::map<ListenerToken, std::shared_ptr<Listener>> listeners_;
};

}  // namespace rb
