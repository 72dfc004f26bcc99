#pragma once
// Timed calls and waiting routines, run on game time in the order they fell due.

#include <cstdint>
#include <queue>
#include <string>
#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace ct {

/// Holds pending timed calls and suspended routines. Each belongs to a component and dies
/// with it. Owns the routines' coroutine frames.
class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Calls `operation` of `owner` at game time `dueTime`.
  void AddTimedCall(Component& owner, const OperationInfo& operation, double dueTime);
  /// Runs `routine` now up to its first wait, then keeps it until it is due again.
  void StartRoutine(Component& owner, Routine routine, double now);
  /// Runs everything due at `now`, in the order it fell due (ties: in the order scheduled).
  /// What is scheduled during the pass waits for the next pass.
  void RunDue(double now);
  /// Drops everything whose owner is gone (their routines' frames are destroyed).
  void DropOrphans();
  /// Drops everything.
  void Clear();
  bool Empty() const { return queue_.empty(); }

 private:
  struct Entry {
    double due;
    uint64_t sequence;
    Handle<Component> owner;
    const OperationInfo* operation;  // a timed call, or null for a routine
    Routine::Handle routine;
    bool operator>(const Entry& o) const {
      return due != o.due ? due > o.due : sequence > o.sequence;
    }
  };
  void Resume(Entry e, double now);
  void Discard(Entry& e);

  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue_;
  uint64_t nextSequence_ = 0;
};

}  // namespace ct
