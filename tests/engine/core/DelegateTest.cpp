/*
 * Checks that a Delegate copes with handlers that change its list while it is being invoked, and
 * that Remove takes away just the registration it names. Listeners write what they hear to a log
 * owned by the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"

namespace rb {
namespace {

struct Listener {
  std::vector<std::string>* log = nullptr;
  std::string name;
  void Heard(int value) { log->push_back(name + ":" + std::to_string(value)); }
};

TEST(DelegateTest, HandlersRemovedOrAddedDuringACallWaitForTheirTurnCorrectly) {
  std::vector<std::string> log;
  Delegate<int> event;
  auto late = std::make_unique<Listener>(Listener{&log, "late"});
  Listener added{&log, "added"};
  // The first handler unsubscribes and frees the second one, and subscribes a third.
  event.Add(Delegate<int>::Handler{nullptr, {}, [&](int) {
                                     // Unsubscribing comes before the reset, so the delegate has
                                     // dropped the listener by the time it is freed.
                                     event.Remove(late.get(), &Listener::Heard);
                                     late.reset();
                                     event.Add(&added, &Listener::Heard);
                                   }});
  event.Add(late.get(), &Listener::Heard);

  event.Invoke(1);
  EXPECT_TRUE(log.empty()) << "a removed handler is skipped, an added one waits for the next call";
  // The first handler runs again and subscribes `added` a second time. That registration also
  // waits, so "added:2" is logged once.
  event.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"added:2"}));
}

TEST(DelegateTest, RemoveTakesOnlyTheMatchingRegistration) {
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  Delegate<int> event;
  event.Add(&a, &Listener::Heard);
  event.Add(&b, &Listener::Heard);
  event.Remove(&a, &Listener::Heard);
  event.Remove(&a, &Listener::Heard);  // nothing left to remove: no effect
  event.Invoke(7);
  EXPECT_EQ(log, (std::vector<std::string>{"b:7"}));
}

}  // namespace
}  // namespace rb
