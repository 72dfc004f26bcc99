#pragma once
// Generational slots: the index behind every handle in the engine. A slot's generation rises
// each time it is freed, so an old id never reaches a new occupant.

#include <cassert>
#include <compare>
#include <cstdint>
#include <vector>

namespace ct {

/// Index plus generation; generation 0 is the null id.
struct SlotId {
  uint32_t index = 0;
  uint32_t generation = 0;

  bool IsNull() const { return generation == 0; }
  auto operator<=>(const SlotId&) const = default;
};

/// Maps ids to entries that live elsewhere. The table owns nothing: the owner of an entry
/// removes it before freeing it.
template <class T>
class SlotTable {
 public:
  /// Registers `entry` and returns its new id.
  SlotId Add(T* entry) {
    assert(entry && "SlotTable::Add needs a live entry");
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = uint32_t(slots_.size());
      slots_.push_back({nullptr, 1});
    }
    slots_[index].entry = entry;
    return {index, slots_[index].generation};
  }

  /// Unregisters `id`; later look-ups of it give null.
  void Remove(SlotId id) {
    if (!Owns(id)) return;
    Slot& s = slots_[id.index];
    s.entry = nullptr;
    // Skip 0 on wrap-around: it means null.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
  }

  /// The entry of `id`, or null once it is gone. Valid until the entry's owner frees it.
  T* Get(SlotId id) const { return Owns(id) ? slots_[id.index].entry : nullptr; }

 private:
  struct Slot {
    T* entry;
    uint32_t generation;
  };
  bool Owns(SlotId id) const {
    return !id.IsNull() && id.index < slots_.size() && slots_[id.index].generation == id.generation &&
           slots_[id.index].entry != nullptr;
  }
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace ct
