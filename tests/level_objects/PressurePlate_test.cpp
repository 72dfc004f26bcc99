// The pressure plate: held down only by bodies with its tag, its target off while down and back
// on when the weight leaves or is removed, its colours and its sound.

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "level_objects/LevelObjectsFixture.h"
#include "level_objects/PressurePlate.h"

namespace ct::test {
namespace {

struct PlateScene {
  PressurePlate* plate = nullptr;
  SceneObject* gate = nullptr;
  RigidBody* block = nullptr;
};

/// A floor, a plate (a trigger just above the floor at the origin) with a gate as its target,
/// and a 1 m block tagged `tag` resting on the floor at `blockAt`.
PlateScene BuildPlate(Scene& s, const std::string& tag, Vec3 blockAt) {
  PlateScene p;
  Floor(s);
  p.gate = &Place(s, "Gate", {0, 1, 5});
  SceneObject& o = Place(s, "Plate", {0, 0.15f, 0});
  o.AddComponent<MeshRenderer>();
  BoxCollider& volume = o.AddComponent<BoxCollider>();
  volume.size = {1.5f, 0.3f, 1.5f};
  volume.isTrigger = true;
  p.plate = &o.AddComponent<PressurePlate>();
  p.plate->target = p.gate;
  p.plate->pressSound = SoundClip{"sounds/level_objects/plate.wav"};
  p.block = &BoxBody(s, tag + " Block", blockAt);
  p.block->Object().tag = tag;
  return p;
}

TEST(PressurePlate, IsHeldDownOnlyByABodyWithItsTag) {
  struct Case {
    const char* name;
    std::string tag;
    Vec3 blockAt;
    bool down;
  };
  const std::vector<Case> cases = {
      {"a pushable on the plate", "Pushable", {0, 0.5f, 0}, true},
      {"a pushable beside it", "Pushable", {3, 0.5f, 0}, false},
      {"a pickup on the plate", "Pickup", {0, 0.5f, 0}, false},
      {"the player on the plate", "Player", {0, 0.5f, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    AudioSystem& audio = AddRecordingAudio(engine);
    PlateScene p;
    LoadBuiltScene(engine, [&](Scene& s) { p = BuildPlate(s, c.tag, c.blockAt); });
    StepPhysics(engine, 10);
    EXPECT_EQ(p.plate->IsDown(), c.down);
    EXPECT_EQ(p.gate->ActiveSelf(), !c.down);
    const Color shown = p.plate->Object().GetComponent<MeshRenderer>()->material.color;
    EXPECT_EQ(shown, c.down ? p.plate->downColor : p.plate->upColor);
    EXPECT_EQ(audio.Record().size(), c.down ? std::size_t(1) : std::size_t(0));
  }
}

TEST(PressurePlate, ComesUpWhenTheWeightLeavesOrIsGone) {
  struct Case {
    const char* name;
    std::function<void(RigidBody&)> remove;
  };
  const std::vector<Case> cases = {
      {"pushed off", [](RigidBody& b) { b.GetTransform().SetPosition({4, 0.5f, 0}); }},
      {"destroyed", [](RigidBody& b) { b.GetScene().Destroy(b.Object()); }},
      {"switched off", [](RigidBody& b) { b.Object().SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    AudioSystem& audio = AddRecordingAudio(engine);
    PlateScene p;
    LoadBuiltScene(engine, [&](Scene& s) { p = BuildPlate(s, "Pushable", {0, 0.5f, 0}); });
    StepPhysics(engine, 10);
    ASSERT_TRUE(p.plate->IsDown());
    c.remove(*p.block);
    StepPhysics(engine, 5);
    EXPECT_FALSE(p.plate->IsDown());
    EXPECT_TRUE(p.gate->ActiveSelf());
    EXPECT_EQ(p.plate->Object().GetComponent<MeshRenderer>()->material.color, p.plate->upColor);
    // The sound is for going down only.
    EXPECT_EQ(audio.Record().size(), std::size_t(1));
  }
}

}  // namespace
}  // namespace ct::test
