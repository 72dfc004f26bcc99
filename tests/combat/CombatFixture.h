#pragma once
// Small scenes for the combat tests: the player's test world with the game's templates
// loadable, objects made inactive, set up and then switched on (so their creation runs with
// the test's values, as from a scene file), and colour comparisons.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/Combat.h"
#include "engine/assets/FileSceneCatalog.h"
#include "engine/render/MeshRenderer.h"
#include "support/PlayerFixture.h"

namespace ct::test {

inline constexpr float kColorTolerance = 1e-6f;

inline void ExpectColor(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, kColorTolerance);
  EXPECT_NEAR(actual.g, expected.g, kColorTolerance);
  EXPECT_NEAR(actual.b, expected.b, kColorTolerance);
  EXPECT_NEAR(actual.a, expected.a, kColorTolerance);
}

/// The player's test world (1/60 s frames, 0.02 s physics steps, silent recording sound) that
/// can also copy the game's templates at run time.
class CombatWorld : public PlayerWorld {
 public:
  CombatWorld() {
    auto catalog = FileSceneCatalog::Open(GameAssetsDir());
    EXPECT_TRUE(catalog.Ok()) << catalog.Message();
    if (catalog) engine.SetCatalog(std::move(catalog.Value()));
    Health::isDeath = false;
  }
  ~CombatWorld() {
    Health::isDeath = false;
    engine.GetTime().SetTimeScale(1);
  }

  /// An object at `position`, kept inactive until `configure` has run on it.
  SceneObject& Make(std::string name, Vec3 position, const std::function<void(SceneObject&)>& configure) {
    SceneObject& o = Place(Scene(), std::move(name), position);
    o.SetActive(false);
    configure(o);
    o.SetActive(true);
    return o;
  }

  /// The clips played so far, in order (sources and one-shots).
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const SoundRecord& r : audio->Record()) {
      if (r.kind == SoundEventKind::Play) out.push_back(r.clip);
    }
    return out;
  }
};

}  // namespace ct::test
