#pragma once
// Weak, generation-checked references to scene objects and components.

#include <cassert>

#include "engine/core/Downcast.h"
#include "engine/scene/Referable.h"

namespace ct {

/// A weak reference to a scene object or component of type T. Reads as empty once the target
/// is gone (removed at the end of the frame it was destroyed in), never as a dangling pointer.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) : id_(target ? target->Id() : SlotId{}) {}
  /// A handle from an id; reads as empty unless the id names a live T.
  static Handle FromId(SlotId id) {
    Handle h;
    h.id_ = id;
    return h;
  }

  /// The target, or null once it is gone. The pointer is valid for the current call only.
  T* Get() const {
    return Downcast<T>(Referable::Resolve(id_));
  }
  /// Whether the target is still there.
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* target = Get();
    assert(target && "Handle target is gone: test the handle before using it");
    return target;
  }
  T& operator*() const { return *operator->(); }

  SlotId Id() const { return id_; }
  void Reset() { id_ = {}; }
  bool operator==(const Handle& other) const { return id_ == other.id_; }
  /// An order by id, so handles can key maps (the order means nothing else).
  bool operator<(const Handle& other) const { return id_ < other.id_; }

 private:
  SlotId id_;
};

}  // namespace ct
