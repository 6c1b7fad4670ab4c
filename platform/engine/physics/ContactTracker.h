#pragma once
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

class btDispatcher;

namespace rb {

class Behaviour;
class Collider;

/// The touches between colliders from one physics step to the next. After each step it reads
/// the touching pairs from the library's contact manifolds, merges them with the step before's
/// and delivers the contacts that began, lasted or ended to the behaviours of both objects, in
/// the creation order of the colliders of each pair. Its lists keep their room from step to
/// step, so a steady step allocates nothing.
class ContactTracker {
 public:
  /// Reads the pairs touching after the step just taken.
  void Gather(btDispatcher& dispatcher);
  /// Enter to the new pairs, Stay to lasting trigger pairs, Exit to the ended ones.
  void Deliver();
  /// Ends every touch of the collider with creation order `order` at once (it leaves the world):
  /// Exit to each side that had Enter, unless `notify` is false.
  void EndTouchesOf(std::uint64_t order, bool notify);

 private:
  /// Two colliders touching, keyed by their creation order (first < second).
  struct Pair {
    std::uint64_t first = 0, second = 0;
    Ref<Collider> a, b;  // first, second
    bool trigger = false;
    bool touching = true;   // false: the touch ended in the last step; Exit is due
    bool enteredA = false;  // a's behaviours have had Enter (so they get Stay and Exit)
    bool enteredB = false;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};  // from b towards a
    float relativeSpeed = 0.0f;

    bool operator<(const Pair& o) const {
      return first != o.first ? first < o.first : second < o.second;
    }
  };
  enum class Event { Enter, Stay, Exit };

  Pair* Find(std::uint64_t first, std::uint64_t second);
  /// Calls the hook on the behaviours of one side's object about the other.
  void Notify(Event event, const Pair& pair, bool selfIsFirst);
  /// Exit to each side that has had Enter.
  void DeliverExit(const Pair& pair);

  std::vector<Pair> pairs_;  // sorted
  // Room kept between steps: the step's pairs, the merge, and the keys delivery walks.
  std::vector<Pair> fresh_;
  std::vector<Pair> merged_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> keys_;
  // The behaviours a hook goes to, one list per level of hooks called from inside hooks (a
  // handler that removes a collider delivers its Exits at once); a deque keeps the outer lists
  // in place while an inner one is added.
  std::deque<std::vector<Ref<Behaviour>>> receivers_;
  size_t depth_ = 0;
};

}  // namespace rb
