#pragma once
// Base of everything a handle can point at: scene objects and components.

#include "engine/core/SlotTable.h"

namespace ct {

/// Registers itself in the process-wide handle table for as long as it lives.
class Referable {
 public:
  Referable(const Referable&) = delete;
  Referable& operator=(const Referable&) = delete;

  /// The id that handles to this entry carry.
  SlotId Id() const { return id_; }

  /// The live entry behind `id`, or null once it is gone. Valid for the current call only.
  static Referable* Resolve(SlotId id) { return Table().Get(id); }

 protected:
  Referable();
  virtual ~Referable();

 private:
  // Handles are resolved on the main thread only; one table serves every scene of the process,
  // so a handle from an unloaded scene simply reads as gone. Inline, as every handle read
  // passes through it.
  static SlotTable<Referable>& Table() {
    static SlotTable<Referable> table;
    return table;
  }

  SlotId id_;
};

}  // namespace ct
