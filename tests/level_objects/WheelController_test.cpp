// The wheel: its spin about a chosen axis of its own while switched on, and stopping at once.

#include <gtest/gtest.h>

#include "level_objects/LevelObjectsFixture.h"
#include "level_objects/WheelController.h"
#include "support/ExpectVec.h"

namespace ct::test {
namespace {

// A wheel is placed and configured while its scene is built, then run for a fixed number of
// frames, and its forward and up directions are compared with the starting tilt combined with the
// expected turn. The second test clears the switch between two frames and expects the very next
// frame to leave the wheel where it was.
constexpr float kTurnTolerance = 1e-3f;

TEST(WheelController, SpinsAboutItsAxisWhileSwitchedOn) {
  struct Case {
    const char* name;
    // Its length counts as well as its heading: {0, 0.5, 0} at 180 gives 90 degrees in 60 frames.
    Vec3 direction;
    float rotateSpeed;
    bool isRotating;
    Quat tilt;
    int frames;
    Quat turn;  // in the object's own axes
  };
  const Case cases[] = {
      {"switched off by default", {1, 0, 0}, 360, false, IdentityRotation(), 60, IdentityRotation()},
      {"a quarter turn about x in a quarter second", {1, 0, 0}, 360, true, IdentityRotation(), 15,
       AngleAxis(90, {1, 0, 0})},
      {"a whole turn in a second", {1, 0, 0}, 360, true, IdentityRotation(), 60, IdentityRotation()},
      {"about its own z when stood on its side", {0, 0, 1}, 180, true, AngleAxis(90, {0, 1, 0}), 30,
       AngleAxis(90, {0, 0, 1})},
      {"the direction weighs the speed", {0, 0.5f, 0}, 180, true, IdentityRotation(), 60,
       AngleAxis(90, {0, 1, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    WheelController* wheel = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) {
      wheel = &Place(s, "Wheel", {0, 1, 0}, c.tilt).AddComponent<WheelController>();
      wheel->rotateDirection = c.direction;
      wheel->rotateSpeed = c.rotateSpeed;
      wheel->isRotating = c.isRotating;
    });
    RunFrames(engine, c.frames);
    const Quat expected = c.tilt * c.turn;
    // Directions are compared, not quaternions, since a whole turn may end on the negated
    // quaternion, which is the same rotation.
    ExpectNear(wheel->GetTransform().Forward(), expected * kWorldForward, kTurnTolerance);
    ExpectNear(wheel->GetTransform().Up(), expected * kWorldUp, kTurnTolerance);
  }
}

TEST(WheelController, StopsAtOnceWhenSwitchedOff) {
  Engine engine;
  WheelController* wheel = nullptr;
  LoadBuiltScene(engine, [&](Scene& s) {
    wheel = &Place(s, "Wheel", {0, 1, 0}).AddComponent<WheelController>();
    wheel->rotateDirection = {1, 0, 0};
    wheel->rotateSpeed = 360;
    wheel->isRotating = true;
  });
  RunFrames(engine, 10);
  wheel->isRotating = false;
  // Spinning about x moves the up direction, so one more frame of turning would show here as 360 /
  // 60 = 6 degrees.
  const Vec3 up = wheel->GetTransform().Up();
  RunFrames(engine, 1);
  ExpectNear(wheel->GetTransform().Up(), up);
}

}  // namespace
}  // namespace ct::test
