// The game's own assets load with every component type of the game registered.

#include <gtest/gtest.h>

#include "engine/assets/CheckAssets.h"
#include "engine/scene/ComponentType.h"
#include "launch/Game.h"

namespace ct {
namespace {

TEST(GameAssets, EveryShippedSceneAndTemplateLoads) {
  RegisterAllComponents(ComponentRegistry::Global());
  std::vector<std::string> errors;
  auto r = CheckAllAssets(std::filesystem::path(CUBETOWN_SOURCE_DIR) / "assets", errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  EXPECT_TRUE(r.Ok());
}

}  // namespace
}  // namespace ct
