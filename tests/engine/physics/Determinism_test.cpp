// The same scene and inputs give bit-identical poses and the same reports, run after run.

#include <gtest/gtest.h>

#include <cstring>

#include "support/EngineFixture.h"
#include "support/PhysicsFixture.h"

namespace ct::test {
namespace {

// A pile of boxes and balls tumbling onto a floor past a sweeping kinematic arm and through a
// trigger; every pose after each frame and every report line, as bytes.
std::vector<unsigned char> RunPile(int frames) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  Floor(s);
  std::vector<RigidBody*> bodies;
  for (int i = 0; i < 24; ++i) {
    Vec3 at{float(i % 4) * 0.7f - 1, 2 + float(i / 4) * 1.1f, float(i % 3) * 0.4f};
    RigidBody& b = i % 5 == 0 ? SphereBody(s, "Ball", at, 0.4f) : BoxBody(s, "Box", at, Vec3(0.6f));
    b.GetTransform().SetRotation(AngleAxis(float(i) * 17, {1, 2, 3}));
    bodies.push_back(&b);
  }
  RigidBody& arm = BoxBody(s, "Arm", {-4, 0.5f, 0}, {1, 1, 6});
  arm.isKinematic = true;
  bodies.push_back(&arm);
  SceneObject& gate = Place(s, "Gate", {0, 1, 0});
  gate.AddComponent<BoxCollider>().isTrigger = true;
  ReportRecorder& reports = gate.AddComponent<ReportRecorder>();
  FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
  script.everyStep = [&arm] {
    arm.MovePosition(arm.GetTransform().Position() + Vec3(0.04f, 0, 0));
  };

  std::vector<unsigned char> bytes;
  auto put = [&](const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    bytes.insert(bytes.end(), c, c + n);
  };
  for (int f = 0; f < frames; ++f) {
    engine.Frame(kFrame);
    for (RigidBody* b : bodies) {
      Vec3 p = b->GetTransform().Position();
      Quat q = b->GetTransform().Rotation();
      put(&p, sizeof p);
      put(&q, sizeof q);
    }
  }
  for (const auto& line : reports.lines) {
    put(&line.frame, sizeof line.frame);
    put(line.text.data(), line.text.size());
  }
  return bytes;
}

TEST(PhysicsDeterminism, TwoRunsGiveTheSameBits) {
  std::vector<unsigned char> first = RunPile(240);
  std::vector<unsigned char> second = RunPile(240);
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size()), 0);
}

}  // namespace
}  // namespace ct::test
