// Keeping the sun's shadow map between frames: where its box sits as the camera drifts, and
// which casters are drawn again in a frame.

#include "engine/render/ShadowMapCache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/MeshData.h"

namespace ct::test {
namespace {

constexpr int kMapSize = 2048;
constexpr float kShadowDistance = 60;
const Vec3 kSunDown{0.3f, -1, 0.2f};

SunBox BoxFor(Vec3 camera, Vec3 forward = {0, 0, 1}, const SunBox* previous = nullptr, Vec3 sun = kSunDown) {
  return PlaceSunBox(sun, camera, forward, kShadowDistance, kMapSize, previous);
}

/// Texture coordinates of a world point in the map (x, y) and its depth (z).
Vec3 InMap(const SunBox& box, Vec3 world) { return Vec3(box.viewProjection * Vec4(world, 1)) * 0.5f + 0.5f; }

struct BoxCase {
  const char* name;
  Vec3 cameraMove;
  Vec3 newForward;
  Vec3 newSun;
  bool boxKept;
};

TEST(SunBox, StaysWhileTheCameraDriftsWithinItsSlackAndShadowsReachTheSameSphere) {
  const BoxCase cases[] = {
      {"the camera stays", {0, 0, 0}, {0, 0, 1}, kSunDown, true},
      {"a drift of a metre", {1, 0, -0.5f}, {0, 0, 1}, kSunDown, true},
      {"the camera turns a little", {0, 0, 0}, glm::normalize(Vec3(0.05f, 0, 1)), kSunDown, true},
      {"a move past the slack", {6, 0, 0}, {0, 0, 1}, kSunDown, false},
      {"a move up past the slack", {0, 8, 0}, {0, 0, 1}, kSunDown, false},
      {"the camera turns round", {0, 0, 0}, {0, 0, -1}, kSunDown, false},
      {"the sun turns", {0, 0, 0}, {0, 0, 1}, {-0.3f, -1, 0.2f}, false},
  };
  const Vec3 start{3, 5, -7};
  const SunBox first = BoxFor(start);
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 camera = start + c.cameraMove;
    const SunBox next = BoxFor(camera, c.newForward, &first, c.newSun);
    EXPECT_EQ(next.viewProjection == first.viewProjection, c.boxKept);
    // The reach is the box of the shadows' sphere ahead of the camera, wherever the map's box
    // is: its middle maps to the middle of the reach, its side to the reach's side.
    const float radius = kShadowDistance / 2;
    const Vec3 middle = InMap(next, camera + c.newForward * radius);
    const float texel = 1.0f / kMapSize;
    EXPECT_NEAR((next.reach.x + next.reach.z) / 2, middle.x, 2 * texel);
    EXPECT_NEAR((next.reach.y + next.reach.w) / 2, middle.y, 2 * texel);
    EXPECT_NEAR(next.reach.z - next.reach.x, radius / next.halfSize, texel);
    EXPECT_NEAR(next.reach.w - next.reach.y, radius / next.halfSize, texel);
    // ...and lies inside the map, its depth too (a radius is a sixth of the map's depth).
    EXPECT_GE(next.reach.x, 0);
    EXPECT_GE(next.reach.y, 0);
    EXPECT_LE(next.reach.z, 1);
    EXPECT_LE(next.reach.w, 1);
    EXPECT_GT(middle.z - 1.0f / 6, 0);
    EXPECT_LT(middle.z + 1.0f / 6, 1);
  }
}

TEST(SunBox, ANewBoxStartsOnWholeTexelsSoShadowEdgesStayPut) {
  // Two boxes placed from far-apart cameras put a world point at the same place within a
  // texel, to a whole number of texels.
  const SunBox a = BoxFor({0, 5, 0});
  const SunBox b = BoxFor({23.7f, 5, -41.3f});
  ASSERT_NE(a.viewProjection, b.viewProjection);
  const Vec3 point{12.3f, 0.7f, -20.1f};
  const Vec2 shift = (Vec2(InMap(a, point)) - Vec2(InMap(b, point))) * float(kMapSize);
  EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f);
  EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f);
}

/// Casters by name; a frame lists the names present and where each is.
struct Frame {
  std::map<std::string, Vec3> at;
};

struct CacheCase {
  const char* name;
  std::vector<Frame> frames;
  // What the last frame's plan says.
  bool redrawStill;
  std::vector<std::string> still, moving;
  /// Casters of the frame before the last whose places must be copied back.
  std::vector<std::string> restored;
};

std::vector<ShadowCaster> CastersOf(const Frame& f, std::vector<std::string>& names) {
  const MeshData* box = FindBuiltinMesh("box");
  std::vector<ShadowCaster> casters;
  names.clear();
  for (const auto& [name, at] : f.at) {
    // "A2" is a second A at the same place.
    casters.push_back({box, glm::translate(Mat4(1), at), at, 0.9f});
    names.push_back(name.substr(0, 1));
  }
  return casters;
}

TEST(ShadowMapCache, DrawsAgainOnlyWhatMovedAndCopiesBackWhereItWas) {
  const Vec3 a{0, 1, 10}, b{4, 1, 12}, c{-5, 1, 15};
  const Vec3 b1 = b + Vec3(0.5f, 0, 0), b2 = b + Vec3(1, 0, 0);
  std::vector<Frame> settling{{{{"A", a}, {"B", b}}}, {{{"A", a}, {"B", b1}}}};
  for (int i = 0; i < ShadowMapCache::kSettleFrames - 1; ++i) settling.push_back({{{"A", a}, {"B", b1}}});
  std::vector<Frame> notYet(settling.begin(), settling.end() - 1);
  const CacheCase cases[] = {
      {"the first frame draws everything into the still map", {{{{"A", a}, {"B", b}}}}, true, {"A", "B"}, {}, {}},
      {"nothing moved: nothing is drawn", {{{{"A", a}, {"B", b}}}, {{{"A", a}, {"B", b}}}}, false, {"A", "B"}, {}, {}},
      {"a still caster that moves has the still map drawn without it",
       {{{{"A", a}, {"B", b}}}, {{{"A", a}, {"B", b1}}}},
       true,
       {"A"},
       {"B"},
       {}},
      {"a moving caster is drawn over the copy, its last place copied back",
       {{{{"A", a}, {"B", b}}}, {{{"A", a}, {"B", b1}}}, {{{"A", a}, {"B", b2}}}},
       false,
       {"A"},
       {"B"},
       {"B"}},
      {"a moving caster that went away leaves only its last place to copy back",
       {{{{"A", a}, {"B", b}}}, {{{"A", a}, {"B", b1}}}, {{{"A", a}}}},
       false,
       {"A"},
       {},
       {"B"}},
      {"a still caster that went away has the still map drawn again",
       {{{{"A", a}, {"B", b}}}, {{{"A", a}}}},
       true,
       {"A"},
       {},
       {}},
      {"one of two casters in the same place went away", {{{{"A", a}, {"A2", a}}}, {{{"A", a}}}}, true, {"A"}, {}, {}},
      {"a new caster is drawn as a moving one", {{{{"A", a}}}, {{{"A", a}, {"C", c}}}}, false, {"A"}, {"C"}, {}},
      {"a moving caster that stands still is drawn until it has settled", notYet, false, {"A"}, {"B"}, {"B"}},
      {"a caster that settled joins the still map", settling, true, {"A", "B"}, {}, {}},
  };
  const SunBox box = BoxFor({0, 5, 0});
  for (const CacheCase& k : cases) {
    SCOPED_TRACE(k.name);
    ShadowMapCache cache;
    std::vector<std::string> names, previousNames;
    std::vector<ShadowCaster> casters, previous;
    const ShadowMapPlan* plan = nullptr;
    for (const Frame& f : k.frames) {
      previous = casters;
      previousNames = names;
      casters = CastersOf(f, names);
      plan = &cache.Update(casters, box, kMapSize);
    }
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->redrawStill, k.redrawStill);
    auto named = [&](const std::vector<uint32_t>& indices) {
      std::vector<std::string> out;
      for (uint32_t i : indices) out.push_back(names[i]);
      std::sort(out.begin(), out.end());
      return out;
    };
    EXPECT_EQ(named(plan->still), k.still);
    EXPECT_EQ(named(plan->moving), k.moving);
    // Every texel a restored caster covered last frame is copied back, and nothing else is.
    std::size_t restored = 0;
    for (std::size_t i = 0; i < previous.size(); ++i) {
      if (std::find(k.restored.begin(), k.restored.end(), previousNames[i]) == k.restored.end()) continue;
      const Vec3 at = InMap(box, previous[i].centre) * float(kMapSize);
      const float r = previous[i].radius / (2 * box.halfSize) * kMapSize;
      bool covered = false;
      for (const TexelRect& t : plan->restore) {
        covered |= t.x0 <= at.x - r && at.x + r <= t.x1 && t.y0 <= at.y - r && at.y + r <= t.y1;
      }
      EXPECT_TRUE(covered) << previousNames[i];
      ++restored;
    }
    EXPECT_EQ(restored, k.restored.size());
    if (k.restored.empty()) {
      EXPECT_TRUE(plan->restore.empty());
    }
  }
}

TEST(ShadowMapCache, ABoxThatMovedHasTheStillMapDrawnAgain) {
  ShadowMapCache cache;
  const std::vector<ShadowCaster> casters{{FindBuiltinMesh("box"), Mat4(1), Vec3(0), 0.9f}};
  const SunBox box = BoxFor({0, 5, 0});
  (void)cache.Update(casters, box, kMapSize);
  EXPECT_FALSE(cache.Update(casters, box, kMapSize).redrawStill);
  const SunBox moved = BoxFor({20, 5, 0}, {0, 0, 1}, &box);
  ASSERT_NE(moved.viewProjection, box.viewProjection);
  const ShadowMapPlan& plan = cache.Update(casters, moved, kMapSize);
  EXPECT_TRUE(plan.redrawStill);
  EXPECT_EQ(plan.still.size(), 1u);
}

}  // namespace
}  // namespace ct::test
