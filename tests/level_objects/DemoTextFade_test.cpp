// The label that shows near the player: hidden from the start, shown between the player's entry
// into its volume and the exit, for the player alone.

#include <gtest/gtest.h>

#include "engine/render/WorldText.h"
#include "level_objects/DemoTextFade.h"
#include "level_objects/LevelObjectsFixture.h"

namespace ct::test {
namespace {

/// A sign at the origin with a trigger 4 m across, two text labels and a post without one.
struct Sign {
  WorldText* title = nullptr;
  WorldText* hint = nullptr;
};
Sign MakeSign(Scene& s) {
  SceneObject& sign = Place(s, "Sign", {0, 0, 0});
  BoxCollider& volume = sign.AddComponent<BoxCollider>();
  volume.isTrigger = true;
  volume.size = {4, 4, 4};
  sign.AddComponent<DemoTextFade>();
  Sign out;
  out.title = &Place(s, "Title", {0, 2, 0}, IdentityRotation(), &sign).AddComponent<WorldText>();
  out.hint = &Place(s, "Hint", {0, 1.5f, 0}, IdentityRotation(), &sign).AddComponent<WorldText>();
  Place(s, "Post", {0, 0.5f, 0}, IdentityRotation(), &sign);
  return out;
}

TEST(DemoTextFade, ShowsItsLabelsWhileThePlayerIsNear) {
  // A body walks from x = -6 to x = 6 at 3 m/s (0.06 m a step) through the 4 m volume.
  struct Case {
    const char* name;
    const char* tag;
    bool showsInside;
  };
  const Case cases[] = {{"the player", "Player", true}, {"an enemy", "Enemy", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Sign sign;
    RigidBody* walker = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) {
      sign = MakeSign(s);
      walker = &BoxBody(s, "Walker", {-6, 0, 0}, Vec3(0.5f));
      walker->Object().tag = c.tag;
      walker->isKinematic = true;
      FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
      script.everyStep = [walker] {
        walker->MovePosition(walker->GetTransform().Position() + Vec3(0.06f, 0, 0));
      };
    });
    for (int f = 0; f < 4 * 60; ++f) {
      engine.Frame(kFrame);
      const float x = walker->GetTransform().Position().x;
      // Overlapping while the walker's box (0.25 m each side) meets the volume (2 m each side).
      const bool inside = std::abs(x) < 2.25f;
      ASSERT_EQ(sign.title->Visible(), inside && c.showsInside) << "x = " << x;
      ASSERT_EQ(sign.hint->Visible(), inside && c.showsInside) << "x = " << x;
    }
  }
}

TEST(DemoTextFade, TheFirstPlayerColliderToLeaveHidesThem) {
  // Two colliders of the player, 1 m apart, walk through; the leading one leaves first.
  Engine engine;
  Sign sign;
  RigidBody* player = nullptr;
  LoadBuiltScene(engine, [&](Scene& s) {
    sign = MakeSign(s);
    player = &BoxBody(s, "Player", {0, 0, 0}, Vec3(0.5f));
    player->Object().tag = "Player";
    player->isKinematic = true;
    SceneObject& feet = Place(s, "Feet", {-1, 0, 0}, IdentityRotation(), &player->Object());
    feet.tag = "Player";
    feet.AddComponent<BoxCollider>().size = Vec3(0.5f);
  });
  RunFrames(engine, 3);
  EXPECT_TRUE(sign.title->Visible());
  player->MovePosition({2.5f, 0, 0});  // the body out, its feet (at x = 1.5) still in
  RunFrames(engine, 3);
  EXPECT_FALSE(sign.title->Visible());
  EXPECT_FALSE(sign.hint->Visible());
}

}  // namespace
}  // namespace ct::test
