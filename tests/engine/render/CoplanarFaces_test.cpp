// Faces drawn on top of each other: which pairs of box and plane meshes the asset check
// reports, and which touching or nearby faces it leaves alone.

#include "engine/render/CoplanarFaces.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace ct::test {
namespace {

// Builds small scenes from lists of blocks and asks FindCoplanarFaces which faces share a plane,
// look the same way and overlap. A case expects one pair or silence, and the pair names the object
// created earlier first. A second test fixes the sentence that DescribeCoplanarFaces makes of a
// finding, with its area and middle point.
constexpr float kNormalTolerance = 1e-4f;

// One object of a test scene. The members from scale on have defaults, so most rows stop early;
// rotation is in Euler degrees.
struct Block {
  const char* name;
  const char* mesh;
  Vec3 position;
  Vec3 scale{1, 1, 1};
  Vec3 rotation{0, 0, 0};
  /// Name of an earlier block this one sits under; null for the scene's root.
  const char* parent = nullptr;
  bool active = true;
};

struct Case {
  const char* name;
  std::vector<Block> blocks;
  /// The one pair expected (paths, normal), or none.
  std::optional<CoplanarFaces> expected;
};

// A 10 x 10 m lawn whose top face lies at y = 0.
const Block kLawn{"Lawn", "box", {0, -0.5f, 0}, {10, 1, 10}};

std::vector<Case> Cases() {
  return {
      {"a spike base sunk level with the ground", {kLawn, {"Base", "box", {1, -0.05f, 1}, {2, 0.1f, 2}}},
       CoplanarFaces{.first = "Lawn", .second = "Base", .normal = {0, 1, 0}}},
      {"a base standing 3 cm proud of the ground", {kLawn, {"Base", "box", {1, -0.02f, 1}, {2, 0.1f, 2}}},
       std::nullopt},
      {"a base 5 mm proud still flickers at a distance", {kLawn, {"Base", "box", {1, -0.045f, 1}, {2, 0.1f, 2}}},
       CoplanarFaces{.first = "Lawn", .second = "Base", .normal = {0, 1, 0}}},
      {"a rug lying on the ground: its underside faces the other way", {kLawn, {"Rug", "box", {0, 0.04f, 0}, {2, 0.08f, 2}}},
       std::nullopt},
      {"two houses side by side share only an edge",
       {{"House A", "box", {0, 3, 0}, {4, 6, 4}}, {"House B", "box", {4, 3, 0}, {4, 6, 4}}},
       std::nullopt},
      {"two houses run into each other with their fronts in line",
       {{"House A", "box", {0, 3, 0}, {4, 6, 4}}, {"House B", "box", {3.5f, 3, 0}, {4, 6, 4}}},
       // Their floors, tops, fronts and backs overlap; the pair is reported once.
       CoplanarFaces{.first = "House A", .second = "House B", .normal = {0, -1, 0}}},
      {"corners that touch at a point", {{"A", "box", {0, 0, 0}}, {"B", "box", {1, 0, 1}}},
       std::nullopt},
      {"a plane laid on a box's top", {{"Floor", "plane", {0, 1, 0}}, {"Slab", "box", {0, 0.5f, 0}}},
       CoplanarFaces{.first = "Floor", .second = "Slab", .normal = {0, 1, 0}}},
      {"a sphere on the ground is no box or plane", {kLawn, {"Ball", "sphere", {0, 0, 0}, {2, 2, 2}}},
       std::nullopt},
      {"a tile turned 45 degrees, sunk level with the ground",
       {kLawn, {"Tile", "box", {2, -0.1f, 2}, {1, 0.2f, 1}, {0, 45, 0}}},
       CoplanarFaces{.first = "Lawn", .second = "Tile", .normal = {0, 1, 0}}},
      {"a tile tilted off the ground's plane", {kLawn, {"Tile", "box", {2, -0.1f, 2}, {1, 0.2f, 1}, {10, 0, 0}}},
       std::nullopt},
      {"a slab under a turned and scaled parent, named by its path",
       {kLawn,
        {"Street", "sphere", {3, 0, 0}, {2, 1, 2}, {0, 90, 0}},
        {"Slab", "box", {0, -0.05f, 0}, {1, 0.1f, 1}, {0, 0, 0}, "Street"}},
       CoplanarFaces{.first = "Lawn", .second = "Street/Slab", .normal = {0, 1, 0}}},
      {"a mirrored slab still faces out", {kLawn, {"Mirror", "box", {0, -0.25f, 0}, {-1, 0.5f, 1}}},
       CoplanarFaces{.first = "Lawn", .second = "Mirror", .normal = {0, 1, 0}}},
      {"an object that starts switched off is checked too",
       {kLawn, {"Hidden", "box", {0, -0.25f, 0}, {1, 0.5f, 1}, {0, 0, 0}, nullptr, false}},
       CoplanarFaces{.first = "Lawn", .second = "Hidden", .normal = {0, 1, 0}}},
  };
}

TEST(CoplanarFaces, ReportsFacesOnTopOfEachOtherAndNothingElse) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene scene(engine, "Faces");
    for (const Block& b : c.blocks) {
      // The lookup finds only objects already made, so a parent has to stand before its children
      // in the list.
      SceneObject* parent = b.parent ? scene.FindByPath(b.parent) : nullptr;
      SceneObject& o = scene.CreateObject(b.name, parent);
      // Position, rotation and scale are local, so the slab under Street takes on its parent's
      // move, quarter turn and scale. Street sits at y 0 with a y scale of 1, which leaves the
      // slab's top at 0.
      o.transform.SetLocalPosition(b.position);
      o.transform.SetLocalRotation(EulerToRotation(b.rotation));
      o.transform.SetLocalScale(b.scale);
      o.SetActive(b.active);
      o.AddComponent<MeshRenderer>().mesh = b.mesh;
    }
    std::vector<CoplanarFaces> found = FindCoplanarFaces(scene);
    if (!c.expected) {
      // The streamed text is evaluated only when the check fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(found.empty()) << DescribeCoplanarFaces(found.front());
      continue;
    }
    // One finding is required even where several faces of a pair overlap, as with the two houses.
    // The assert also guards the reads of found[0] below.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, c.expected->first);
    EXPECT_EQ(found[0].second, c.expected->second);
    // The length of the difference covers all three axes in one number; the components are printed
    // because that length does not tell which way the face looked.
    EXPECT_NEAR(glm::distance(found[0].normal, c.expected->normal), 0, kNormalTolerance)
        << found[0].normal.x << " " << found[0].normal.y << " " << found[0].normal.z;
    EXPECT_GT(found[0].area, kCoplanarMinOverlapArea);
  }
}

// Spikes has no renderer and only moves its child, so the base's top lies at y -0.05 + 0.05 = 0
// around (3, 0, 3). Neither renderer names a mesh, so the result also rests on the default one
// being a box.
TEST(CoplanarFaces, DescribesWhereTheFacesMeet) {
  Engine engine;
  Scene scene(engine, "Faces");
  SceneObject& lawn = scene.CreateObject("Lawn");
  lawn.transform.SetLocalPosition({0, -0.5f, 0});
  lawn.transform.SetLocalScale({10, 1, 10});
  lawn.AddComponent<MeshRenderer>();
  SceneObject& spikes = scene.CreateObject("Spikes");
  spikes.transform.SetLocalPosition({3, 0, 3});
  SceneObject& base = scene.CreateObject("Base", &spikes);
  base.transform.SetLocalPosition({0, -0.05f, 0});
  base.transform.SetLocalScale({2, 0.1f, 2});
  base.AddComponent<MeshRenderer>();

  std::vector<CoplanarFaces> found = FindCoplanarFaces(scene);
  ASSERT_EQ(found.size(), 1u);
  // The base is 2 x 2 m and spans 2 to 4 on x and z, wholly on a lawn that reaches 5, so its full
  // 4 m² counts.
  EXPECT_NEAR(found[0].area, 4, 1e-3f);
  EXPECT_EQ(DescribeCoplanarFaces(found[0]),
            "Lawn and Spikes/Base: faces lie on top of each other (facing (0.00, 1.00, 0.00), "
            "4.00 m² around (3.00, 0.00, 3.00)); move one at least 1 cm off the other's plane");
}

}  // namespace
}  // namespace ct::test
