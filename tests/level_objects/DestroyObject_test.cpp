// Timed destruction: when the object goes in game time, what becomes of its children, the push
// and spin given to the pieces, and the sound.

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "level_objects/DestroyObject.h"
#include "level_objects/LevelObjectsFixture.h"
#include "support/ExpectVec.h"

namespace ct::test {
namespace {

constexpr const char* kBreak = "sounds/level_objects/crate-break.wav";

struct Crate {
  Handle<SceneObject> crate;
  Handle<SceneObject> plank;  // a piece with a body, 0.5 m to the crate's right
  Handle<SceneObject> label;  // a piece without a body, above the crate
};

/// A crate at (3, 1, 0) turned a quarter about y, falling apart: a plank and a label.
Crate BreakingCrate(Scene& s, float delay, bool destroyChildren) {
  SceneObject& crate = Place(s, "Crate", {3, 1, 0}, AngleAxis(90, {0, 1, 0}));
  DestroyObject& d = crate.AddComponent<DestroyObject>();
  d.delay = delay;
  d.destroyChildren = destroyChildren;
  SceneObject& plank = Place(s, "Plank", {3.5f, 1, 0}, IdentityRotation(), &crate);
  plank.AddComponent<RigidBody>().useGravity = false;
  plank.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
  SceneObject& label = Place(s, "Label", {3, 2, 0}, IdentityRotation(), &crate);
  return {&crate, &plank, &label};
}

TEST(DestroyObject, RemovesTheObjectAfterItsDelayInGameTime) {
  // It starts in frame 1 (game time 1/60 s). A delay of 0.51 s is over in frame 32, the first
  // frame later than 1/60 + 0.51 s.
  struct Case {
    const char* name;
    float delay;
    float timeScale;
    int lastFrameThere;  // -1: still there after 240 frames
  };
  const Case cases[] = {
      {"no delay: gone at the end of its first frame", 0, 1, 0},
      {"after 0.51 s", 0.51f, 1, 31},
      {"no delay, time stopped: still gone at once", 0, 0, 0},
      {"after 0.51 s with time stopped: never", 0.51f, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Crate crate;
    LoadBuiltScene(engine, [&](Scene& s) { crate = BreakingCrate(s, c.delay, false); });
    engine.GetTime().SetTimeScale(c.timeScale);
    int lastFrameThere = 0;
    for (int f = 1; f <= 240; ++f) {
      engine.Frame(kFrame);
      if (crate.crate) lastFrameThere = f;
    }
    EXPECT_EQ(crate.crate ? -1 : lastFrameThere, c.lastFrameThere);
  }
}

TEST(DestroyObject, ReleasesItsChildrenOrTakesThemAlong) {
  struct Case {
    const char* name;
    bool destroyChildren;
  };
  const Case cases[] = {{"released", false}, {"taken along", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Crate crate;
    Handle<SceneObject> splinter;
    LoadBuiltScene(engine, [&](Scene& s) {
      crate = BreakingCrate(s, 0.2f, c.destroyChildren);
      // A grandchild stays with its own parent, whatever becomes of the crate.
      splinter = &Place(s, "Splinter", {3.5f, 1.2f, 0}, IdentityRotation(), crate.plank.Get());
    });
    RunFrames(engine, 30);
    EXPECT_FALSE(crate.crate);
    EXPECT_EQ(bool(crate.plank), !c.destroyChildren);
    EXPECT_EQ(bool(crate.label), !c.destroyChildren);
    EXPECT_EQ(bool(splinter), !c.destroyChildren);
    if (!c.destroyChildren) {
      EXPECT_EQ(crate.label->Parent(), nullptr);
      ExpectNear(crate.label->transform.Position(), {3, 2, 0});
      EXPECT_EQ(splinter->Parent(), crate.plank.Get());
    }
  }
}

TEST(DestroyObject, PushesEachPieceAwayFromTheCentreAndSpinsIt) {
  // A push of F = offset × pushChildAmount for one step: Δv = F / m × 0.02 s.
  struct Case {
    const char* name;
    float pushChildAmount;
    Vec3 offset;  // of the piece from the crate, world axes
    float mass;
    bool destroyChildren;
    bool spins;
  };
  const Case cases[] = {
      {"no push", 0, {0.5f, 0, 0}, 1, false, false},
      {"pushed out", 100, {0.5f, 0, 0}, 1, false, true},
      {"twice as far, twice the push", 100, {0, 1, 0}, 1, false, true},
      {"twice the mass, half the speed", 100, {0, 1, 0}, 2, false, true},
      {"pulled in", -100, {0, 0, -0.5f}, 1, false, true},
      {"at the centre: spun, not pushed", 100, {0, 0, 0}, 1, false, true},
      {"pushed too when taken along", 100, {0.5f, 0, 0}, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    RigidBody* piece = nullptr;
    SceneObject* label = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) {
      SceneObject& crate = Place(s, "Crate", {3, 1, 0});
      DestroyObject& d = crate.AddComponent<DestroyObject>();
      d.pushChildAmount = c.pushChildAmount;
      d.delay = 1;
      d.destroyChildren = c.destroyChildren;
      SceneObject& o = Place(s, "Piece", Vec3(3, 1, 0) + c.offset, IdentityRotation(), &crate);
      piece = &o.AddComponent<RigidBody>();
      piece->useGravity = false;
      piece->mass = c.mass;
      piece->angularDrag = 0;
      o.AddComponent<SphereCollider>().radius = 0.1f;
      label = &Place(s, "Label", {3, 2, 0}, IdentityRotation(), &crate);
    });
    RunFrames(engine, 2);  // frame 1 starts it; frame 2 runs the first step
    ExpectNear(piece->Velocity(), c.offset * c.pushChildAmount / c.mass * kStep, 1e-4f);
    EXPECT_EQ(glm::length(piece->AngularVelocity()) > 1e-3f, c.spins);
    // A piece without a body stays where it was.
    RunFrames(engine, 20);
    ExpectNear(label->transform.Position(), {3, 2, 0});
  }
}

TEST(DestroyObject, PlaysItsSoundWhereTheObjectStarts) {
  struct Case {
    const char* name;
    const char* clip;
  };
  const Case cases[] = {{"with a sound", kBreak}, {"without one", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    AudioSystem& audio = AddRecordingAudio(engine);
    LoadBuiltScene(engine, [&](Scene& s) {
      BreakingCrate(s, 0.3f, false);
      s.FindObject("Crate")->GetComponent<DestroyObject>()->destroySound = SoundClip{c.clip};
    });
    RunFrames(engine, 60);
    std::vector<std::string> played;
    for (const SoundRecord& r : audio.Record()) {
      if (r.kind != SoundEventKind::Play) continue;
      played.push_back(r.clip);
      EXPECT_TRUE(r.oneShot);
      ExpectNear(r.position, {3, 1, 0});
      EXPECT_NEAR(r.gameTime, kFrame, 1e-6);
    }
    EXPECT_EQ(played, *c.clip ? std::vector<std::string>{c.clip} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace ct::test
