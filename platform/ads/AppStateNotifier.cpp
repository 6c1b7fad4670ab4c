/*
 * Keeps the current focus state and a token-to-listener map under one mutex, and delivers changes
 * through tasks posted on the dispatcher. Tasks carry tokens, not listeners, so Deliver looks each
 * one up again and skips those removed since.
 */
#include "ads/AppStateNotifier.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"

#include "ads/AdDispatcher.h"

namespace rb {

AppStateNotifier::AppStateNotifier(AdDispatcher& dispatcher, std::function<double()> latency)
    : dispatcher_(dispatcher), latency_(std::move(latency)) {}

AppStateNotifier::ListenerToken AppStateNotifier::AddListener(Listener listener) {
  if (!listener) {
    Log::Error("AppStateNotifier::AddListener: empty listener; not registered.");
    return 0;
  }
  ListenerToken token = 0;
  AppState state = AppState::Foreground;
  {
    // Token, state and registration share one lock, so a concurrent Report either includes this
    // listener or has already set the state captured here.
    std::lock_guard lock(mutex_);
    token = nextToken_++;
    state = state_;
    listeners_.emplace(token, std::make_shared<Listener>(std::move(listener)));
  }
  dispatcher_.Post(latency_(), [this, token, state] { Deliver(token, state); });
  return token;
}

void AppStateNotifier::RemoveListener(ListenerToken token) {
  {
    std::lock_guard lock(mutex_);
    listeners_.erase(token);
  }
  // Deliver may already have copied the listener, so erasing is not enough. The wait comes after
  // the mutex is released, since the running listener may itself call the notifier.
  dispatcher_.AwaitRunningTask();
}

void AppStateNotifier::ReportForeground() { Report(AppState::Foreground); }

void AppStateNotifier::ReportBackground() { Report(AppState::Background); }

AppState AppStateNotifier::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void AppStateNotifier::Report(AppState state) {
  std::vector<ListenerToken> tokens;
  {
    std::lock_guard lock(mutex_);
    if (state == state_) return;
    state_ = state;
    for (const auto& entry : listeners_) tokens.push_back(entry.first);
  }
  // Only listeners registered at the time of the report hear about it; later ones are told the
  // new state by their own registration.
  dispatcher_.Post(latency_(), [this, tokens = std::move(tokens), state] {
    for (ListenerToken token : tokens) Deliver(token, state);
  });
}

void AppStateNotifier::Deliver(ListenerToken token, AppState state) {
  std::shared_ptr<Listener> listener;
  {
    std::lock_guard lock(mutex_);
    auto it = listeners_.find(token);
    if (it == listeners_.end()) return;
    // The shared copy keeps the listener alive if it is removed during its own call, which runs
    // without the lock.
    listener = it->second;
  }
  (*listener)(state);
}

}  // namespace rb
