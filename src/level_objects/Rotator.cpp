/*
 * Multiplies the turn rate by the frame's duration, so the angle covered per second does not
 * depend on frame rate.
 */
#include "level_objects/Rotator.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace ct {

void Rotator::Describe(ComponentTypeBuilder<Rotator>& t) {
  t.Name("Rotator");
  t.Field("speed", &Rotator::speed);
}

void Rotator::OnFrame() {
  GetTransform().Rotate({0, speed * GetEngine().GetTime().DeltaTime(), 0}, Space::Self);
}

}  // namespace ct
