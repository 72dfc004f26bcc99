// The spinning prop: its rate, about its own up axis however it is tilted.

#include <gtest/gtest.h>

#include "level_objects/LevelObjectsFixture.h"
#include "level_objects/Rotator.h"
#include "support/ExpectVec.h"

namespace ct::test {
namespace {

// Each case builds a one-object scene in a fresh engine, runs whole frames and compares the
// object's final forward and up directions with a computed rotation. The scene callback sets the
// speed and passes the component out through a pointer. The second test turns the object first,
// then sets the time scale to zero and expects its heading to hold.
constexpr float kTurnTolerance = 1e-3f;

TEST(Rotator, TurnsAboutItsOwnUpAxisAtItsSpeed) {
  struct Case {
    const char* name;
    float speed;
    Quat tilt;
    float seconds;
    float turnDegrees;  // about the object's own y axis
  };
  const Case cases[] = {
      {"the default speed stands still", 0, IdentityRotation(), 1, 0},
      {"90 degrees a second", 90, IdentityRotation(), 1, 90},
      {"tilted, still about its own up", 90, AngleAxis(30, {1, 0, 0}), 1, 90},
      {"backwards, half a second", -90, AngleAxis(45, {0, 0, 1}), 0.5f, -45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Rotator* rotator = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) {
      rotator = &Place(s, "Windmill", {0, 2, 0}, c.tilt).AddComponent<Rotator>();
      rotator->speed = c.speed;
    });
    // Rounds to the nearest frame at 60 a second: 0.5 s gives int(30.5) = 30.
    RunFrames(engine, int(c.seconds * 60 + 0.5f));
    // The turn applies first and the tilt after it; swapped, the turn would be about the world's
    // up.
    const Quat expected = c.tilt * AngleAxis(c.turnDegrees, {0, 1, 0});
    ExpectNear(rotator->GetTransform().Forward(), expected * kWorldForward, kTurnTolerance);
    ExpectNear(rotator->GetTransform().Up(), expected * kWorldUp, kTurnTolerance);
  }
}

TEST(Rotator, StandsStillWhileTimeIsStopped) {
  Engine engine;
  Rotator* rotator = nullptr;
  LoadBuiltScene(engine, [&](Scene& s) {
    rotator = &Place(s, "Windmill", {0, 2, 0}).AddComponent<Rotator>();
    rotator->speed = 90;
  });
  RunFrames(engine, 30);
  const Vec3 forward = rotator->GetTransform().Forward();
  engine.GetTime().SetTimeScale(0);
  RunFrames(engine, 30);
  ExpectNear(rotator->GetTransform().Forward(), forward);
}

}  // namespace
}  // namespace ct::test
