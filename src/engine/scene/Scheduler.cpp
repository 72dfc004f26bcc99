/*
 * Keeps timed calls and suspended routines in one queue, earliest due first, with ties broken by
 * sequence number. A routine runs at once when started and is queued again after each wait, so its
 * coroutine frame belongs to its entry until it finishes or is discarded. A pass takes due entries
 * from the front and drops those whose owner is gone.
 */
#include "engine/scene/Scheduler.h"

namespace ct {

Scheduler::~Scheduler() { Clear(); }

void Scheduler::AddTimedCall(Component& owner, const OperationInfo& operation, double dueTime) {
  queue_.push({dueTime, nextSequence_++, Handle<Component>(&owner), &operation, {}});
}

void Scheduler::StartRoutine(Component& owner, Routine routine, double now) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  Resume({now, nextSequence_++, Handle<Component>(&owner), nullptr, h}, now);
}

void Scheduler::Resume(Entry e, double now) {
  e.routine.resume();
  if (e.routine.done()) {
    e.routine.destroy();
    return;
  }
  float wait = e.routine.promise().waitSeconds;
  e.due = now + (wait > 0 ? wait : 0);
  e.sequence = nextSequence_++;
  queue_.push(e);
}

void Scheduler::Discard(Entry& e) {
  if (e.routine) e.routine.destroy();
}

void Scheduler::RunDue(double now) {
  // Entries queued during the pass get this number or a higher one, and the loop stops at them. A
  // routine that waits 0 seconds therefore runs once per pass, not endlessly.
  const uint64_t passLimit = nextSequence_;
  while (!queue_.empty()) {
    const Entry& top = queue_.top();
    if (top.due > now || top.sequence >= passLimit) break;
    Entry e = top;
    queue_.pop();
    Component* owner = e.owner.Get();
    if (!owner || owner->IsDestroyed()) {
      Discard(e);
      continue;
    }
    if (e.operation) {
      e.operation->call(*owner, 0);
    } else {
      Resume(e, now);
    }
  }
}

void Scheduler::DropOrphans() {
  std::vector<Entry> kept;
  while (!queue_.empty()) {
    Entry e = queue_.top();
    queue_.pop();
    if (e.owner) {
      kept.push_back(e);
    } else {
      Discard(e);
    }
  }
  for (Entry& e : kept) queue_.push(e);
}

void Scheduler::Clear() {
  while (!queue_.empty()) {
    Entry e = queue_.top();
    queue_.pop();
    Discard(e);
  }
}

}  // namespace ct
