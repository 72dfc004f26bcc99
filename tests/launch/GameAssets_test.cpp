// The game's own assets load with every component type of the game registered.

#include <gtest/gtest.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/CheckAssets.h"
#include "engine/scene/ComponentType.h"
#include "launch/Game.h"
#include "support/GameAssets.h"

namespace ct {
namespace {

// Loads JSON assets with the game's component types registered in the global registry, which has
// to happen first, since scenes name components by type. One test walks the shipped assets and
// reports each problem as its own failure; the other feeds small scene texts to an AssetLibrary
// and compares the refusals.
TEST(GameAssets, EveryShippedSceneAndTemplateLoads) {
  RegisterAllComponents(ComponentRegistry::Global());
  std::vector<std::string> errors;
  auto r = CheckAllAssets(test::GameAssetsDir(), errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  EXPECT_TRUE(r.Ok());
}

TEST(GameAssets, PhysicallyAbsurdValuesAreRefusedNamingTheField) {
  RegisterAllComponents(ComponentRegistry::Global());
  struct Case {
    const char* name;
    std::string components;
    std::string error;
  };
  // 3e38 still fits a float, whose largest value is about 3.4e38, so the range check has to refuse
  // it. In a vector the message counts entries from 0: the -1 in [1, -1, 1] is entry 1.
  const Case cases[] = {
      {"negative mass", R"({"RigidBody": {"mass": -1}})",
       "Crate: RigidBody.mass: -1 is outside 0 to 1e+06"},
      {"astronomical mass", R"({"RigidBody": {"mass": 3e38}})",
       "Crate: RigidBody.mass: 3e+38 is outside 0 to 1e+06"},
      {"negative drag", R"({"RigidBody": {"drag": -0.5}})",
       "Crate: RigidBody.drag: -0.5 is outside 0 to 1e+06"},
      {"negative box", R"({"BoxCollider": {"size": [1, -1, 1]}})",
       "Crate: BoxCollider.size: entry 1: -1 is outside 0 to 10000"},
      {"huge sphere", R"({"SphereCollider": {"radius": 1e9}})",
       "Crate: SphereCollider.radius: 1e+09 is outside 0 to 10000"},
  };
  AssetLibrary library(test::GameAssetsDir());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    auto scene = library.LoadSceneText(
        engine, R"({"objects": [{"name": "Crate", "components": [)" + c.components + "]}]}",
        "scenes/Test.json", "Test");
    ASSERT_FALSE(scene.Ok());
    // The message leads with the file name passed in above, then object, component and field.
    EXPECT_EQ(scene.Message(), "scenes/Test.json: " + c.error);
  }
  // The edges of the ranges are allowed: a static body, and the largest box.
  Engine engine;
  auto edges = library.LoadSceneText(engine, R"({"objects": [{"name": "Crate", "components": [
      {"RigidBody": {"mass": 0}}, {"BoxCollider": {"size": [10000, 0, 1]}}]}]})",
                                     "scenes/Test.json", "Test");
  EXPECT_TRUE(edges.Ok()) << edges.Message();
}

}  // namespace
}  // namespace ct
