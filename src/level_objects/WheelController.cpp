/*
 * Applies a scaled Euler turn each frame while its switch is on.
 */
#include "level_objects/WheelController.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace ct {

void WheelController::Describe(ComponentTypeBuilder<WheelController>& t) {
  t.Name("WheelController");
  t.Field("rotateDirection", &WheelController::rotateDirection);
  t.Field("rotateSpeed", &WheelController::rotateSpeed);
  t.Field("isRotating", &WheelController::isRotating);
}

void WheelController::OnFrame() {
  if (!isRotating) return;
  // With direction (0, 0, 1), speed 90 and a frame of 0.02 s, this turns 1.8 degrees about z. A
  // longer direction vector spins faster, as it is not normalised.
  GetTransform().Rotate(rotateDirection * rotateSpeed * GetEngine().GetTime().DeltaTime(),
                        Space::Self);
}

}  // namespace ct
