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
  static Referable* Resolve(SlotId id);

 protected:
  Referable();
  virtual ~Referable();

 private:
  SlotId id_;
};

}  // namespace ct
