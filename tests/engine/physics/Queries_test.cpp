// Ray casts and sphere overlaps: nearest and all hits, triggers, origins inside colliders,
// layer masks and layer 2, each shape, and bodies made of child colliders.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "support/PhysicsFixture.h"

namespace ct::test {
namespace {

// Tolerance for distances, points, normals and bounds, in metres where it measures length: wide
// enough for float rounding, far too narrow for a hit on the wrong face.
constexpr float kTight = 1e-4f;

// A column of things above a floor (top at y = 0), along the y axis:
//   "Low"     static unit box centred at y = 1
//   "Gate"    trigger unit box centred at y = 3
//   "Hidden"  static unit box centred at y = 5, on layer 2
//   "Ball"    static sphere of radius 0.5 at y = 7, on layer 5
void BuildColumn(Scene& s) {
  Floor(s);
  StaticBox(s, "Low", {0, 1, 0}, Vec3(1));
  StaticBox(s, "Gate", {0, 3, 0}, Vec3(1)).isTrigger = true;
  // The layer belongs to the object, not to the collider. The default query mask leaves this one
  // out, so the box shows up when a mask names layer 2.
  StaticBox(s, "Hidden", {0, 5, 0}, Vec3(1)).Object().layer = kIgnoreQueriesLayer;
  SceneObject& ball = Place(s, "Ball", {0, 7, 0});
  ball.layer = 5;
  ball.AddComponent<SphereCollider>();
}

// `maxDistance` and the expected distances are metres along the ray, whatever the length of
// `direction`. An empty `expected` means a miss for both the nearest-hit and the all-hits query.
struct RayCase {
  const char* name;
  Vec3 origin;
  Vec3 direction;
  float maxDistance;
  LayerMask layers;
  /// Names of the hit objects, nearest first, with their distances.
  std::vector<std::pair<std::string, float>> expected;
};

// From y = 10 downwards the tops lie at 7.5, 5.5, 3.5, 1.5 and 0, hence 2.5, 4.5, 6.5, 8.5 and 10.
// Going up from 3.2, inside Gate, the undersides of Hidden at 4.5 and Ball at 6.5 give 1.3 and
// 3.3. The direction of length 20 with a limit of 7 ends at y = 3: it is made a unit vector first,
// or the limit would reach the floor.
TEST(PhysicsQueries, RaysThroughAColumn) {
  const LayerMask all = kAllLayers;
  const std::vector<RayCase> cases = {
      {"down from above: the ball first", {0, 10, 0}, {0, -1, 0}, kUnlimitedDistance,
       kDefaultQueryLayers,
       {{"Ball", 2.5f}, {"Gate", 6.5f}, {"Low", 8.5f}, {"Floor", 10}}},
      {"layer 2 is hit only when named", {0, 10, 0}, {0, -1, 0}, kUnlimitedDistance, all,
       {{"Ball", 2.5f}, {"Hidden", 4.5f}, {"Gate", 6.5f}, {"Low", 8.5f}, {"Floor", 10}}},
      {"a mask without the ball's layer", {0, 10, 0}, {0, -1, 0}, kUnlimitedDistance,
       kDefaultQueryLayers & ~LayerBit(5), {{"Gate", 6.5f}, {"Low", 8.5f}, {"Floor", 10}}},
      {"from inside a box the box is not reported", {0, 1, 0}, {0, -1, 0}, kUnlimitedDistance,
       kDefaultQueryLayers, {{"Floor", 1}}},
      {"from inside the trigger, going up", {0, 3.2f, 0}, {0, 1, 0}, kUnlimitedDistance, all,
       {{"Hidden", 1.3f}, {"Ball", 3.3f}}},
      {"from a surface, away from it", {0, 0, 0}, {0, 1, 0}, kUnlimitedDistance,
       kDefaultQueryLayers, {{"Low", 0.5f}, {"Gate", 2.5f}, {"Ball", 6.5f}}},
      {"too short to reach anything", {0, 10, 0}, {0, -1, 0}, 2.4f, all, {}},
      {"length need not be one", {0, 10, 0}, {0, -20, 0}, 7, kDefaultQueryLayers,
       {{"Ball", 2.5f}, {"Gate", 6.5f}}},
      {"beside the column", {2, 10, 0}, {0, -1, 0}, kUnlimitedDistance, kDefaultQueryLayers,
       {{"Floor", 10}}},
      {"a zero direction hits nothing", {0, 10, 0}, {0, 0, 0}, kUnlimitedDistance, all, {}},
  };
  // One scene serves all cases, since casting changes nothing in it. No step runs before the first
  // cast, so the query itself has to take in the newly made colliders.
  Engine engine;
  BuildColumn(engine.CurrentScene());
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RaycastHit> hits = world.RaycastAll(c.origin, c.direction, c.maxDistance, c.layers);
    std::vector<std::pair<std::string, float>> seen;
    for (const RaycastHit& h : hits) seen.push_back({h.object->name, h.distance});
    // Stops the test on a mismatch, because the loop below indexes both lists by the same count.
    ASSERT_EQ(seen.size(), c.expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].first, c.expected[i].first);
      EXPECT_NEAR(seen[i].second, c.expected[i].second, kTight);
    }
    // The nearest-hit query must agree with the head of the sorted list, including when there is
    // none.
    std::optional<RaycastHit> nearest =
        world.Raycast(c.origin, c.direction, c.maxDistance, c.layers);
    ASSERT_EQ(nearest.has_value(), !c.expected.empty());
    if (nearest) {
      EXPECT_EQ(nearest->object->name, c.expected.front().first);
    }
  }
}

// Points and normals are in world space, so the cases turn, scale, offset or re-axis the shape to
// catch a result left in the collider's own space. The rays run along an axis, which lets the
// expected values be worked out by hand.
TEST(PhysicsQueries, HitPointAndNormalOnEachShape) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> build;
    Vec3 origin;
    Vec3 direction;
    Vec3 expectedPoint;
    Vec3 expectedNormal;
  };
  const std::vector<Case> cases = {
      {"box turned 90° about y, from the side",
       [](Scene& s) {
         // The 4 m side lies along local x; the quarter turn about y lays it along z, so the face
         // towards the ray is at z = 2.
         Place(s, "Shape", {0, 0, 0}, AngleAxis(90, kWorldUp)).AddComponent<BoxCollider>().size =
             {4, 1, 1};
       },
       {0, 0, 5}, {0, 0, -1}, {0, 0, 2}, {0, 0, 1}},
      {"scaled sphere off centre",
       [](Scene& s) {
         SceneObject& o = Place(s, "Shape", {1, 0, 0});
         o.transform.SetLocalScale(Vec3(2));
         SphereCollider& sphere = o.AddComponent<SphereCollider>();
         // The object's scale applies to centre and radius alike: the centre lands at (1, 2, 0)
         // and the radius becomes 1, so the top is at y = 3.
         sphere.center = {0, 1, 0};
         sphere.radius = 0.5f;
       },
       {1, 10, 0}, {0, -1, 0}, {1, 3, 0}, {0, 1, 0}},
      {"capsule side",
       [](Scene& s) { Place(s, "Shape", {0, 0, 0}).AddComponent<CapsuleCollider>(); },
       {5, 0.2f, 0}, {-1, 0, 0}, {0.5f, 0.2f, 0}, {1, 0, 0}},
      {"capsule cap",
       [](Scene& s) { Place(s, "Shape", {0, 0, 0}).AddComponent<CapsuleCollider>(); },
       {0, 5, 0}, {0, -1, 0}, {0, 1, 0}, {0, 1, 0}},
      {"capsule along x, cap",
       [](Scene& s) {
         // The default capsule reaches 1 m from its centre along its axis, so lying along x its
         // cap is met at x = 1.
         Place(s, "Shape", {0, 0, 0}).AddComponent<CapsuleCollider>().axis = CapsuleAxis::X;
       },
       {5, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
      {"mesh triangle from its front",
       [](Scene& s) {
         // The order of the indices sets the front: the edges (0, 0, 2) and (2, 0, 1) from the
         // first vertex have a cross product along +y, so this triangle faces up, towards the ray.
         Place(s, "Shape", {0, 2, 0}).AddComponent<MeshCollider>().SetMesh(
             {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 0}}, {0, 1, 2});
       },
       {0, 5, 0}, {0, -1, 0}, {0, 2, 0}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    c.build(engine.CurrentScene());
    std::optional<RaycastHit> hit = PhysicsWorld::Of(engine).Raycast(c.origin, c.direction);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name, "Shape");
    EXPECT_NEAR(glm::length(hit->point - c.expectedPoint), 0, kTight);
    EXPECT_NEAR(glm::length(hit->normal - c.expectedNormal), 0, kTight);
    // Distance is checked apart from the point, as the straight length from the origin to where
    // the ray should land.
    EXPECT_NEAR(hit->distance, glm::length(c.expectedPoint - c.origin), kTight);
  }
}

// Short rays find what to test by their box, long ones by the ray; either way a ray hits the
// same things. Each short ray is cast again ten times as long, and what that one meets within the
// short reach must be what the short one met: at the edges of boxes, diagonally past a turned
// box, onto a mesh, from a surface, and ending exactly on one.
TEST(PhysicsQueries, ShortRaysHitWhatTheSameRayLongerHits) {
  // `reach` is the short ray's limit in metres. The reaches here are at most 1.9 and the tenfold
  // rays at least 4.999, so the length at which the world changes its method has to lie between
  // those for both methods to be compared.
  struct Case {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float reach;
  };
  const std::vector<Case> cases = {
      {"down onto the floor beside the box", {1.2f, 0.4f, 0}, {0, -1, 0}, 0.5f},
      {"down past the box's edge", {0.5f, 1.2f, 0}, {0, -1, 0}, 1.5f},
      {"just outside the box's edge", {0.5001f, 1.2f, 0}, {0, -1, 0}, 1.5f},
      {"ending exactly on the box", {0, 2, 0}, {0, -1, 0}, 0.5f},
      {"ending short of the box", {0, 2, 0}, {0, -1, 0}, 0.4999f},
      {"diagonally across the box's corner", {-0.3f, 1.8f, -0.3f}, {1, -1, 1}, 1.9f},
      {"diagonally past the turned box", {3, 0.5f, -1.2f}, {0.3f, 0.1f, 1}, 1.9f},
      {"into the turned box's corner", {3.9f, 0.5f, -0.9f}, {-1, 0, 1}, 1.0f},
      {"down onto the mesh ramp", {-3, 1.5f, 0.5f}, {0, -1, 0}, 1.9f},
      {"along the ramp, under its edge", {-4, 0.9f, 1.05f}, {1, 0, 0}, 1.9f},
      {"down onto the body's child sphere", {1, 4, 3}, {0, -1, 0}, 1.8f},
      {"up from the floor's surface", {2, 0, 2}, {0, 1, 0}, 1.9f},
  };
  Engine engine;
  Scene& s = engine.CurrentScene();
  BuildColumn(s);
  Place(s, "Turned", {3, 0.5f, 0}, AngleAxis(45, kWorldUp)).AddComponent<BoxCollider>();
  // A square of two triangles tilted by 20° about z, so its box in the world is much larger than
  // the surface, and a ray can enter the box without meeting a triangle.
  Place(s, "Ramp", {-3, 0.5f, 0}, AngleAxis(20, {0, 0, 1}))
      .AddComponent<MeshCollider>()
      .SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}}, {0, 1, 2, 0, 2, 3});
  // The cart has a body but no collider of its own; its shape comes from the wheel, which covers
  // child colliders of a body.
  SceneObject& cart = Place(s, "Cart", {0, 3, 3});
  cart.AddComponent<RigidBody>().useGravity = false;
  Place(s, "Wheel", {1, 3, 3}, IdentityRotation(), &cart).AddComponent<SphereCollider>();
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RaycastHit> longer =
        world.RaycastAll(c.origin, c.direction, c.reach * 10, kAllLayers);
    // A hit at exactly `reach` is kept: from y = 2 down onto Low's top at 1.5 with a reach of 0.5,
    // the short ray must report the box too. With 0.4999 it must not.
    std::erase_if(longer, [&](const RaycastHit& h) { return h.distance > c.reach; });
    std::vector<RaycastHit> hits = world.RaycastAll(c.origin, c.direction, c.reach, kAllLayers);
    ASSERT_EQ(hits.size(), longer.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
      EXPECT_EQ(hits[i].collider, longer[i].collider);
      // Compared without tolerance, on purpose: the way candidates are found may differ, but the
      // hit worked out from them must be the same to the last bit.
      EXPECT_EQ(hits[i].distance, longer[i].distance);
      EXPECT_EQ(hits[i].normal, longer[i].normal);
    }
  }
}

// The triangle faces up, so the ray from above hits it and the one from below passes through its
// back. Turning the index order round would swap the two results.
TEST(PhysicsQueries, MeshIsHitFromItsFrontOnly) {
  Engine engine;
  Place(engine.CurrentScene(), "Ramp", {0, 0, 0})
      .AddComponent<MeshCollider>()
      .SetMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 0}}, {0, 1, 2});
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  EXPECT_TRUE(world.Raycast({0, 1, 0}, {0, -1, 0}).has_value());
  EXPECT_FALSE(world.Raycast({0, -1, 0}, {0, 1, 0}).has_value());
}

// A hit names two objects: `collider` is the shape that was met, and `object` is the one carrying
// the rigid body it belongs to. Game code that looks for components on `object` thus finds the
// cart even when the ray met a wheel.
TEST(PhysicsQueries, ChildColliderReportsItsBodyObject) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  SceneObject& cart = Place(s, "Cart", {0, 0, 0});
  cart.AddComponent<RigidBody>().useGravity = false;
  SceneObject& wheel = Place(s, "Wheel", {3, 0, 0}, IdentityRotation(), &cart);
  wheel.AddComponent<SphereCollider>();
  std::optional<RaycastHit> hit = PhysicsWorld::Of(engine).Raycast({3, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->Object().name, "Wheel");
  EXPECT_EQ(hit->object->name, "Cart");
  EXPECT_EQ(hit->rigidBody, cart.GetComponent<RigidBody>());
}

// Transforms set after a step have to count at once, without waiting for the next step. The four
// rays cover a static collider, a body the step left in place, a body the step moved, and a child
// collider on that last body.
TEST(PhysicsQueries, QueriesSeeTransformsMovedSinceTheStep) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  BoxCollider& wall = StaticBox(s, "Wall", {0, 0, 0}, Vec3(1));
  RigidBody& crate = BoxBody(s, "Crate", {0, 20, 0});
  // Without gravity the step leaves the crate where it is, in contrast to the faller.
  crate.useGravity = false;
  // Falls in the step, which moves it and the skid below it; game code moves it after.
  RigidBody& faller = BoxBody(s, "Faller", {30, 20, 0});
  SceneObject& skid = Place(s, "Skid", {30, 20, 2}, IdentityRotation(), &faller.Object());
  skid.AddComponent<BoxCollider>();
  StepPhysics(engine, 1);
  // Makes sure the step really moved the faller; otherwise the case of game code writing over a
  // pose the step has just written would go untested.
  ASSERT_LT(faller.GetTransform().Position().y, 20);
  wall.GetTransform().SetPosition({10, 0, 0});
  crate.GetTransform().SetPosition({20, 0, 0});
  faller.GetTransform().SetPosition({40, 0, 0});
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  // The wall's old place must be empty as well, or a stale copy could pass unnoticed.
  EXPECT_FALSE(world.Raycast({0, 5, 0}, {0, -1, 0}).has_value());
  EXPECT_NEAR(world.Raycast({10, 5, 0}, {0, -1, 0})->distance, 4.5f, kTight);
  EXPECT_NEAR(world.Raycast({20, 5, 0}, {0, -1, 0})->distance, 4.5f, kTight);
  EXPECT_NEAR(world.Raycast({40, 5, 0}, {0, -1, 0})->distance, 4.5f, kTight);
  // The skid lies 2 m along z from the faller, clear of the faller's own box, so this ray can be
  // answered by the child alone.
  EXPECT_NEAR(world.Raycast({40, 5, 2}, {0, -1, 0})->distance, 4.5f, kTight);
}

// A query after another one since the step must still see what game code switched or moved
// in between: the first query has carried everything over, the second only what changed.
// "Pad" (a box under "Holder") lies under the ray; "Spare" lies 20 m aside.
TEST(PhysicsQueries, QueriesSeeWhatChangedSinceTheLastQuery) {
  // `spareStartsOff` disables Spare before the first step, so that it first appears after the
  // world has already been brought up to date. `hitAfter` is whether the ray down the y axis still
  // meets something, be it Pad or Spare.
  struct Case {
    const char* name;
    bool spareStartsOff;
    std::function<void(Scene&, BoxCollider& pad, BoxCollider& spare)> change;
    bool hitAfter;
  };
  const Case cases[] = {
      {"nothing changed", false, [](Scene&, BoxCollider&, BoxCollider&) {}, true},
      {"pad disabled", false, [](Scene&, BoxCollider& pad, BoxCollider&) { pad.enabled = false; },
       false},
      {"pad made a trigger, still hit", false,
       [](Scene&, BoxCollider& pad, BoxCollider&) { pad.isTrigger = true; }, true},
      {"pad's object switched off", false,
       [](Scene&, BoxCollider& pad, BoxCollider&) { pad.Object().SetActive(false); }, false},
      {"holder switched off", false,
       [](Scene& s, BoxCollider&, BoxCollider&) { s.FindObject("Holder")->SetActive(false); },
       false},
      {"pad's object destroyed", false,
       [](Scene& s, BoxCollider& pad, BoxCollider&) { s.Destroy(pad.Object()); }, false},
      {"pad destroyed", false, [](Scene& s, BoxCollider& pad, BoxCollider&) { s.Destroy(pad); },
       false},
      {"holder moved away", false,
       [](Scene& s, BoxCollider&, BoxCollider&) {
         // Pad itself is untouched here; its place changes through its parent, and the query has
         // to notice that.
         s.FindObject("Holder")->transform.SetPosition({30, 0, 0});
       },
       false},
      {"pad off, spare moved under the ray", false,
       [](Scene&, BoxCollider& pad, BoxCollider& spare) {
         // With Pad out of the way, a hit can come from Spare alone, which shows that its move was
         // seen.
         pad.enabled = false;
         spare.GetTransform().SetPosition({0, 0, 0});
       },
       true},
      {"pad off, spare moved under the ray and switched on", true,
       [](Scene&, BoxCollider& pad, BoxCollider& spare) {
         // Spare is moved while still disabled and then enabled, so it must come in at its new
         // place, not at x = 20 where it was made.
         pad.enabled = false;
         spare.GetTransform().SetPosition({0, 0, 0});
         spare.enabled = true;
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& s = engine.CurrentScene();
    SceneObject& holder = Place(s, "Holder", {0, 0, 0});
    // Placed by its parent alone: it gets no position of its own and sits at Holder's origin,
    // under the ray.
    SceneObject& padObject = s.CreateObject("Pad", &holder);
    BoxCollider& pad = padObject.AddComponent<BoxCollider>();
    BoxCollider& spare = StaticBox(s, "Spare", {20, 0, 0}, Vec3(1));
    spare.enabled = !c.spareStartsOff;
    StepPhysics(engine, 1);
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    // This cast is part of the set-up: it brings the world up to date after the step, so the
    // change below has to be noticed on its own. Without it the case would repeat the test of a
    // first query after a step.
    ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}).has_value());
    c.change(s, pad, spare);
    // No step runs after the change, so switching off, destroying and moving must show in the very
    // next query.
    EXPECT_EQ(world.Raycast({0, 5, 0}, {0, -1, 0}).has_value(), c.hitAfter);
  }
}

// Sight is a child of the carrier, so the cases never set its own transform: the trigger's place
// has to follow from the body's.
TEST(PhysicsQueries, QueriesFindATriggerOnABodyWhereItIsNow) {
  // A kinematic carrier at the origin with a trigger unit box 3 m ahead of it, found once by a
  // query; after the change a ray straight down finds the trigger's top (y = 0.5) above
  // (x, z), and nothing where it was.
  struct Case {
    const char* name;
    std::function<void(Engine&, RigidBody& carrier, SceneObject& sight)> change;
    float x, z;
  };
  const Case cases[] = {
      {"carrier moved by game code",
       [](Engine&, RigidBody& carrier, SceneObject&) {
         carrier.GetTransform().SetPosition({10, 0, 0});
       },
       10, 3},
      {"carrier switched off, moved and switched on again",
       [](Engine&, RigidBody& carrier, SceneObject&) {
         // Moved while inactive, so the trigger must come back at the carrier's new position and
         // not where it was when it was switched off.
         carrier.Object().SetActive(false);
         carrier.GetTransform().SetPosition({-10, 0, 0});
         carrier.Object().SetActive(true);
       },
       -10, 3},
      {"carrier moved by a step",
       [](Engine& engine, RigidBody& carrier, SceneObject&) {
         // Here the step moves the carrier, not game code writing the transform, so the trigger's
         // place has to be renewed by that route too.
         carrier.MovePosition({5, 0, 0});
         StepPhysics(engine, 1);
       },
       5, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& s = engine.CurrentScene();
    // The carrier's box ends 0.25 m from its centre and the trigger begins 2.5 m ahead, so the
    // rays at z = 3 cannot meet the carrier instead.
    RigidBody& carrier = BoxBody(s, "Carrier", {0, 0, 0}, Vec3(0.5f));
    carrier.isKinematic = true;
    SceneObject& sight = Place(s, "Sight", {0, 0, 3}, IdentityRotation(), &carrier.Object());
    sight.AddComponent<BoxCollider>().isTrigger = true;
    StepPhysics(engine, 1);
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    // Finding the trigger once at its first place makes the later casts test that place being
    // given up, not merely a first look-up.
    std::optional<RaycastHit> first = world.Raycast({0, 5, 3}, {0, -1, 0}, 10);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(&first->collider->Object(), &sight);
    c.change(engine, carrier, sight);
    std::optional<RaycastHit> hit = world.Raycast({c.x, 5, c.z}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->Object(), &sight);
    EXPECT_NEAR(hit->distance, 4.5f, kTight);
    // The trigger must have left its old place, not just have appeared at the new one.
    EXPECT_FALSE(world.Raycast({0, 5, 3}, {0, -1, 0}, 10).has_value());
  }
}

// Turning moves a shape whose centre is off its object's origin: the sphere 3 m along local z
// swings from the ray to 3 m aside, beyond its 1 m radius. The box, 6 m long from z = -5 to 1,
// turns to lie along x at z = -2 and leaves the ray as well. A sphere about its own centre stays
// put, with its top at 2 + 1 = 3.
TEST(PhysicsQueries, QueriesFindATurnedTriggerWhereItsShapeIsNow) {
  // A trigger hit by a ray straight down the y axis, then its object turned 90° about the y
  // axis (and, in one case, moved): the same ray before and after the next step.
  struct Case {
    const char* name;
    std::function<Collider&(SceneObject&)> add;
    Vec3 start;
    Vec3 moveTo;
    // Height of the hit after the turn; empty means that the ray must miss.
    std::optional<float> hitY;
  };
  auto sphere = [](Vec3 center) {
    // Captures `center` by value because the returned function is stored in the table and outlives
    // this call.
    return [center](SceneObject& o) -> Collider& {
      SphereCollider& s = o.AddComponent<SphereCollider>();
      s.center = center;
      s.radius = 1;
      return s;
    };
  };
  const Case cases[] = {
      {"sphere turned about its centre", sphere({0, 0, 0}), {0, 2, 0}, {0, 2, 0}, 3.0f},
      {"sphere off its object's centre swings away", sphere({0, 0, 3}), {0, 2, -3}, {0, 2, -3},
       std::nullopt},
      {"sphere turned and moved", sphere({0, 0, 0}), {0, 2, 0}, {0, 4, 0}, 5.0f},
      {"long box turned off the ray",
       [](SceneObject& o) -> Collider& {
         BoxCollider& b = o.AddComponent<BoxCollider>();
         b.size = {0.5f, 0.5f, 6};
         return b;
       },
       {0, 2, -2}, {0, 2, -2}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    SceneObject& o = Place(engine.CurrentScene(), "Trigger", c.start);
    c.add(o).isTrigger = true;
    StepPhysics(engine, 1);
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    // Every case starts under the ray, so a later miss is due to the turn.
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}).has_value());
    o.transform.SetPositionAndRotation(c.moveTo, AngleAxis(90, kWorldUp));
    // The first pass asks before a step has run since the turn, the second after the one at the
    // end of the first pass; both must give the same answer.
    for (const char* when : {"before the step", "after the step"}) {
      SCOPED_TRACE(when);
      auto hit = world.Raycast({0, 10, 0}, {0, -1, 0});
      ASSERT_EQ(hit.has_value(), c.hitY.has_value());
      if (hit) {
        EXPECT_NEAR(hit->point.y, *c.hitY, kTight);
      }
      StepPhysics(engine, 1);
    }
  }
}

// Touching counts: a sphere of radius 0.5 at y = 2 just meets Low's top at 1.5 and Gate's
// underside at 2.5. Beside the ball, a centre 0.8 m out is 0.3 m from the surface, so a radius of
// 0.25 misses and 0.35 reaches.
TEST(PhysicsQueries, SphereOverlaps) {
  struct Case {
    const char* name;
    Vec3 center;
    float radius;
    LayerMask layers;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"the trigger counts", {0, 3, 0}, 0.2f, kDefaultQueryLayers, {"Gate"}},
      {"touching two boxes", {0, 2, 0}, 0.5f, kDefaultQueryLayers, {"Low", "Gate"}},
      {"layer 2 is skipped", {0, 5, 0}, 0.5f, kDefaultQueryLayers, {}},
      {"layer 2 when named", {0, 5, 0}, 0.5f, LayerBit(kIgnoreQueriesLayer), {"Hidden"}},
      {"near the sphere but apart", {0.8f, 7, 0}, 0.25f, kAllLayers, {}},
      {"reaching the sphere", {0.8f, 7, 0}, 0.35f, kAllLayers, {"Ball"}},
      {"free space", {5, 5, 5}, 1, kAllLayers, {}},
  };
  Engine engine;
  BuildColumn(engine.CurrentScene());
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> seen;
    for (Collider* hit : world.OverlapSphere(c.center, c.radius, c.layers)) {
      seen.push_back(hit->Object().name);
    }
    // Compares the order too: Low, made before Gate, has to come first.
    EXPECT_EQ(seen, c.expected);
  }
}

TEST(PhysicsQueries, SphereOverlapsAMeshNearItsTriangles) {
  Engine engine;
  Place(engine.CurrentScene(), "Ground", {0, 0, 0})
      .AddComponent<MeshCollider>()
      .SetMesh({{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}}, {0, 1, 2, 0, 2, 3});
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  // The point above (3, 3) lies over the diagonal shared by the two triangles, so both are within
  // reach at 0.4 m, yet the mesh must be listed once. At 0.6 m the sphere of 0.5 no longer reaches
  // the surface.
  std::vector<Collider*> near = world.OverlapSphere({3, 0.4f, 3}, 0.5f);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near.front()->Object().name, "Ground");
  EXPECT_TRUE(world.OverlapSphere({3, 0.6f, 3}, 0.5f).empty());
}

// Bounds are axis-aligned and their extents are half sizes. The unit box turned 45° reaches 0.5 ×
// (cos 45° + sin 45°) = 0.7071 along x and y. On the object scaled by 2 in y, the capsule's half
// height of 1 becomes 2 and its centre offset of 0.5 becomes 1, so the centre is at y = 3.
TEST(PhysicsQueries, WorldBoundsFollowTheTransform) {
  struct Case {
    const char* name;
    std::function<Collider&(SceneObject&)> add;
    Vec3 expectedCenter;
    Vec3 expectedExtents;
  };
  const std::vector<Case> cases = {
      {"default box", [](SceneObject& o) -> Collider& { return o.AddComponent<BoxCollider>(); },
       {1, 2, 3}, {0.5f, 0.5f, 0.5f}},
      {"box turned 45° about z",
       [](SceneObject& o) -> Collider& {
         o.transform.SetRotation(AngleAxis(45, kWorldForward));
         return o.AddComponent<BoxCollider>();
       },
       {1, 2, 3}, {0.7071f, 0.7071f, 0.5f}},
      {"capsule on a scaled object",
       [](SceneObject& o) -> Collider& {
         o.transform.SetLocalScale({1, 2, 1});
         CapsuleCollider& c = o.AddComponent<CapsuleCollider>();
         c.center = {0, 0.5f, 0};
         return c;
       },
       {1, 3, 3}, {0.5f, 2, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    SceneObject& o = Place(engine.CurrentScene(), "Thing", {1, 2, 3});
    Collider& collider = c.add(o);
    // Read straight after creation, with neither a step nor a query before it, so the bounds have
    // to come from the current transform.
    Bounds b = collider.WorldBounds();
    EXPECT_NEAR(glm::length(b.center - c.expectedCenter), 0, kTight);
    EXPECT_NEAR(glm::length(b.extents - c.expectedExtents), 0, kTight);
  }
}

}  // namespace
}  // namespace ct::test
