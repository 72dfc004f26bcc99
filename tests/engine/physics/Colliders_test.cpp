// Colliders changed by game code after creation or moved between steps, colliders that join a
// body made later, triggers riding on a body, and the set-up faults of mesh colliders.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "support/PhysicsFixture.h"

namespace ct::test {
namespace {

TEST(PhysicsColliders, ChangesAfterCreationTakeEffect) {
  struct Case {
    const char* name;
    std::function<void(BoxCollider&)> change;
    /// Where a box dropped onto the changed collider from y = 5 ends, and whether it passed
    /// through a trigger on the way.
    float expectedRestY;
    bool expectTriggerReport;
  };
  const std::vector<Case> cases = {
      {"unchanged", [](BoxCollider&) {}, 1.5f, false},
      {"flagged as trigger: the box falls through", [](BoxCollider& b) { b.isTrigger = true; },
       0.5f, true},
      {"made taller", [](BoxCollider& b) { b.size = {2, 3, 2}; }, 2.5f, false},
      {"moved aside by its transform",
       [](BoxCollider& b) { b.GetTransform().SetPosition({5, 0.5f, 0}); }, 0.5f, false},
      {"disabled", [](BoxCollider& b) { b.enabled = false; }, 0.5f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& s = engine.CurrentScene();
    Floor(s);
    BoxCollider& pedestal = StaticBox(s, "Pedestal", {0, 0.5f, 0}, {2, 1, 2});
    ReportRecorder& reports = pedestal.Object().AddComponent<ReportRecorder>();
    c.change(pedestal);
    RigidBody& box = BoxBody(s, "Box", {0, 5, 0});
    StepPhysics(engine, 150);
    EXPECT_NEAR(box.GetTransform().Position().y, c.expectedRestY, 0.02f);
    bool sawTrigger = !reports.lines.empty() && reports.lines.front().text == "TriggerEnter Box";
    EXPECT_EQ(sawTrigger, c.expectTriggerReport);
  }
}

TEST(PhysicsColliders, EachShapeFieldChangedBetweenStepsTakesEffect) {
  // A collider of default fields at the origin, changed after some steps; a ray straight down
  // from y = 10 at (x, 0) then finds the changed shape's top at `topAfter` (none: a miss), and
  // found `topBefore` before the change.
  struct Case {
    const char* name;
    std::function<Collider&(SceneObject&)> make;
    std::function<void(Collider&)> change;
    float x;
    std::optional<float> topBefore, topAfter;
  };
  auto box = [](SceneObject& o) -> Collider& { return o.AddComponent<BoxCollider>(); };
  auto sphere = [](SceneObject& o) -> Collider& { return o.AddComponent<SphereCollider>(); };
  auto capsule = [](SceneObject& o) -> Collider& { return o.AddComponent<CapsuleCollider>(); };
  const std::vector<Case> cases = {
      {"box centre", box, [](Collider& c) { static_cast<BoxCollider&>(c).center = {0, 1, 0}; },
       0, 0.5f, 1.5f},
      {"box size", box, [](Collider& c) { static_cast<BoxCollider&>(c).size = {1, 3, 1}; }, 0,
       0.5f, 1.5f},
      {"sphere centre", sphere,
       [](Collider& c) { static_cast<SphereCollider&>(c).center = {0, 1, 0}; }, 0, 0.5f, 1.5f},
      {"sphere radius", sphere, [](Collider& c) { static_cast<SphereCollider&>(c).radius = 1.5f; },
       0, 0.5f, 1.5f},
      {"capsule centre", capsule,
       [](Collider& c) { static_cast<CapsuleCollider&>(c).center = {0, 1, 0}; }, 0, 1.0f, 2.0f},
      // Segment top at 0.25, and 0.45 above it 0.6 m out.
      {"capsule radius", capsule,
       [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 0.75f; }, 0.6f, std::nullopt,
       0.7f},
      {"capsule height", capsule,
       [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 3; }, 0, 1.0f, 1.5f},
      // Lying along x: its cap's centre at x = 0.5, 0.3 m in.
      {"capsule axis", capsule,
       [](Collider& c) { static_cast<CapsuleCollider&>(c).axis = CapsuleAxis::X; }, 0.8f,
       std::nullopt, 0.4f},
  };
  auto topAt = [](PhysicsWorld& world, float x) -> std::optional<float> {
    std::optional<RaycastHit> hit = world.Raycast({x, 10, 0}, {0, -1, 0});
    if (!hit) return std::nullopt;
    return hit->point.y;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& s = engine.CurrentScene();
    Collider& collider = c.make(Place(s, "Shape", {0, 0, 0}));
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    StepPhysics(engine, 3);
    std::optional<float> before = topAt(world, c.x);
    ASSERT_EQ(before.has_value(), c.topBefore.has_value());
    if (before) {
      EXPECT_NEAR(*before, *c.topBefore, 1e-4f);
    }
    c.change(collider);
    StepPhysics(engine, 1);
    std::optional<float> after = topAt(world, c.x);
    ASSERT_EQ(after.has_value(), c.topAfter.has_value());
    if (after) {
      EXPECT_NEAR(*after, *c.topAfter, 1e-4f);
    }
  }
}

TEST(PhysicsColliders, MovesBetweenStepsTakeEffect) {
  // A box dropped onto a pedestal; in frame 80, while the box still rests there awake, or in
  // frame 400, once it has fallen asleep there, the pedestal moves 5 m aside (by its parent, or
  // within the body it belongs to) and the box falls to the floor. A query between the move and
  // the next step must not hide the move from it, nor keep the sleeping box from waking.
  struct Case {
    const char* name;
    bool onKinematicBody;  // the pedestal's parent carries a kinematic rigid body
    bool moveParent;       // the parent moves, rather than the pedestal under it
    bool queryAfterMove;
    bool boxAsleep;  // the move waits until the box sleeps on the pedestal
  };
  const std::vector<Case> cases = {
      {"static pedestal moved by its parent", false, true, false, false},
      {"static pedestal moved by its parent, then a query", false, true, true, false},
      {"pedestal moved within its kinematic body", true, false, false, false},
      {"pedestal moved within its kinematic body, then a query", true, false, true, false},
      {"static pedestal moved from under a sleeping box", false, true, false, true},
      {"static pedestal moved from under a sleeping box, then a query", false, true, true, true},
      {"static pedestal moved itself from under a sleeping box, then a query", false, false, true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& s = engine.CurrentScene();
    Floor(s);
    SceneObject& stand = Place(s, "Stand", {0, 0, 0});
    if (c.onKinematicBody) stand.AddComponent<RigidBody>().isKinematic = true;
    SceneObject& pedestal = Place(s, "Pedestal", {0, 0.5f, 0}, IdentityRotation(), &stand);
    pedestal.AddComponent<BoxCollider>().size = {2, 1, 2};
    RigidBody& box = BoxBody(s, "Box", {0, 5, 0});
    FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
    const int moveFrame = c.boxAsleep ? 400 : 80;
    script.atFrame[moveFrame] = [&] {
      EXPECT_NEAR(box.GetTransform().Position().y, 1.5f, 0.02f);
      EXPECT_EQ(box.IsSleeping(), c.boxAsleep);
      if (c.moveParent) {
        stand.transform.SetPosition({5, 0, 0});
      } else {
        pedestal.transform.SetPosition({5, 0.5f, 0});
      }
      if (c.queryAfterMove) PhysicsWorld::Of(engine).Raycast({0, 5, 0}, {0, -1, 0});
    };
    StepPhysics(engine, moveFrame + 70);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
  }
}

TEST(PhysicsColliders, ColliderJoinsABodyAddedAfterIt) {
  // As a mover does: the object has its collider first, and gets its rigid body at creation.
  Engine engine;
  Scene& s = engine.CurrentScene();
  SceneObject& platform = Place(s, "Platform", {0, 1, 0});
  platform.AddComponent<BoxCollider>().size = {3, 0.5f, 3};
  RigidBody& body = platform.AddComponent<RigidBody>();
  body.isKinematic = true;
  FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
  script.everyStep = [&body] {
    body.MovePosition(body.GetTransform().Position() + Vec3(0.1f, 0, 0));
  };
  StepPhysics(engine, 20);
  // The collider went with the body.
  std::optional<RaycastHit> hit = PhysicsWorld::Of(engine).Raycast({2, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->rigidBody, &body);
  EXPECT_NEAR(hit->distance, 5 - 1.25f, 1e-4f);
}

TEST(PhysicsColliders, TriggerOnABodyRidesWithItAndIgnoresItsOwnBody) {
  // A falling body with a trigger "grab box" child ahead of it, as the player carries one.
  Engine engine;
  Scene& s = engine.CurrentScene();
  Floor(s);
  RigidBody& player = BoxBody(s, "Player", {0, 3, 0});
  ReportRecorder& atPlayer = player.Object().AddComponent<ReportRecorder>();
  SceneObject& grab = Place(s, "GrabBox", {0, 3, 0.9f}, IdentityRotation(), &player.Object());
  grab.AddComponent<BoxCollider>().isTrigger = true;
  RigidBody& pickup = BoxBody(s, "Pickup", {0, 0.25f, 1.2f}, Vec3(0.5f));
  StepPhysics(engine, 60);
  // The player landed, and its grab box came down with it onto the pickup.
  EXPECT_NEAR(player.GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(grab.transform.Position().y, 0.5f, 0.02f);
  std::vector<std::string> texts;
  for (const auto& line : atPlayer.lines) texts.push_back(line.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "TriggerEnter Pickup"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "CollisionEnter Floor"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "TriggerEnter Player"), texts.end());
  // The trigger stops nothing: the pickup has not been pushed.
  EXPECT_NEAR(pickup.GetTransform().Position().z, 1.2f, 0.01f);
}

TEST(PhysicsColliders, MeshSetUpFaults) {
  struct Case {
    const char* name;
    bool underBody;
    std::vector<int> triangles;
    std::vector<std::string> expectedWarnings;
  };
  const std::vector<Case> cases = {
      {"a whole mesh as scenery", false, {0, 1, 2}, {}},
      {"no triangles yet", false, {}, {}},
      {"an index past the vertices", false, {0, 1, 3},
       {"MeshCollider triangles are not whole triangles of its vertices: it takes no part in "
        "physics"}},
      {"a count that is not whole triangles", false, {0, 1, 2, 0},
       {"MeshCollider triangles are not whole triangles of its vertices: it takes no part in "
        "physics"}},
      {"under a rigid body", true, {0, 1, 2},
       {"MeshCollider under a rigid body takes no part in physics: give moving objects box, "
        "sphere or capsule colliders"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    Engine engine;
    SceneObject& o = Place(engine.CurrentScene(), "Ramp", {0, 0, 0});
    if (c.underBody) o.AddComponent<RigidBody>().isKinematic = true;
    o.AddComponent<MeshCollider>().SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 0}}, c.triangles);
    StepPhysics(engine, 3);
    EXPECT_EQ(log.Texts(LogLevel::Warning), c.expectedWarnings);
    bool solid = PhysicsWorld::Of(engine).Raycast({0, 1, 0}, {0, -1, 0}).has_value();
    EXPECT_EQ(solid, c.expectedWarnings.empty() && !c.triangles.empty());
  }
}

}  // namespace
}  // namespace ct::test
