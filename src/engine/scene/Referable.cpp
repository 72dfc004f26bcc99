#include "engine/scene/Referable.h"

namespace ct {

namespace {
// Handles are resolved on the main thread only; one table serves every scene of the process,
// so a handle from an unloaded scene simply reads as gone.
SlotTable<Referable>& Table() {
  static SlotTable<Referable> table;
  return table;
}
}  // namespace

Referable::Referable() : id_(Table().Add(this)) {}

Referable::~Referable() { Table().Remove(id_); }

Referable* Referable::Resolve(SlotId id) { return Table().Get(id); }

}  // namespace ct
