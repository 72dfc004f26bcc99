// The debug overlay drawn offscreen over a small scene: the colliders' outlines land where the
// colliders are (read back at the pixels their edges project to), solid and trigger ones in
// their own colours, the hidden parts faint, and nothing at all while the overlay is off.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/devtools/ColliderOverlay.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderFixture.h"

namespace ct::test {
namespace {

const Color kDark{0.1f, 0.1f, 0.1f, 1};
const Color kRed{1, 0, 0, 1};
// A one-pixel line may land on either neighbour of the pixel its point projects into.
constexpr int kSearchPixels = 1;

float Distance(Color a, Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Color Mix(Color under, Color over, float alpha) {
  return {under.r + (over.r - under.r) * alpha, under.g + (over.g - under.g) * alpha,
          under.b + (over.b - under.b) * alpha, 1};
}

class DebugOverlayTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    camera_ = &AddCamera({0, 0, -6}, kDark);
    SceneObject& crate = S().CreateObject("Crate");
    crate.AddComponent<BoxCollider>().size = {2, 2, 2};
    SceneObject& gem = S().CreateObject("Gem");
    gem.transform.SetPosition({2.5f, 0, 0});
    SphereCollider& radius = gem.AddComponent<SphereCollider>();
    radius.isTrigger = true;
    radius.radius = 0.5f;
    render_->AddDebugDrawPass(DrawColliders);
  }

  /// The colour nearest to `expected` among the pixels around where `world` lands on screen.
  Color Nearest(const Image& image, Vec3 world, Color expected) const {
    const Vec3 p = camera_->WorldToScreenPoint(world, {float(kWidth), float(kHeight)});
    Color best{-1, -1, -1, 1};
    for (int dy = -kSearchPixels; dy <= kSearchPixels; ++dy) {
      for (int dx = -kSearchPixels; dx <= kSearchPixels; ++dx) {
        const int x = int(std::floor(p.x)) + dx, y = int(std::floor(p.y)) + dy;
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        const Color c = image.At(x, y);
        if (best.r < 0 || Distance(c, expected) < Distance(best, expected)) best = c;
      }
    }
    return best;
  }

  Camera* camera_ = nullptr;
};

TEST_F(DebugOverlayTest, CollidersAreOutlinedWhereTheyAreWhileTheOverlayIsOn) {
  struct Probe {
    const char* name;
    Vec3 world;
    Color on;
  };
  const Probe probes[] = {
      {"the box's near top edge", {0, 1, -1}, kDebugSolid},
      {"the box's near left edge", {-1, 0, -1}, kDebugSolid},
      {"the box's far bottom edge", {0, -1, 1}, kDebugSolid},
      {"the box's near bottom-right corner", {1, -1, -1}, kDebugSolid},
      {"the top of the trigger sphere's circle", {2.5f, 0.5f, 0}, kDebugTrigger},
      {"the far side of the trigger sphere's circle", {3, 0, 0}, kDebugTrigger},
  };
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "overlay on" : "overlay off");
    render_->SetDebugDrawOn(on);
    Image image = Draw();
    for (const Probe& p : probes) {
      SCOPED_TRACE(p.name);
      EXPECT_COLOR_NEAR(Nearest(image, p.world, p.on), on ? p.on : kDark, kColorTolerance);
    }
    // Inside the box's outline, between its edges, nothing is drawn.
    EXPECT_COLOR_NEAR(image.At(kWidth / 2, kHeight / 2), kDark, kColorTolerance);
    EXPECT_COLOR_NEAR(Nearest(image, {0.5f, 0.5f, -1}, kDebugSolid), kDark, kColorTolerance);
    EXPECT_EQ(render_->Counters().debugLines > 0, on);
  }
}

TEST_F(DebugOverlayTest, OutlinesBehindTheSceneShowFaint) {
  // A red wall between the eye and the middle of the box's near top edge.
  MeshRenderer& wall = AddMesh("Wall", "quad", {0, 0, -3}, kRed, true);
  wall.Object().transform.SetLocalScale({1, 4, 1});
  render_->SetDebugDrawOn(true);
  Image image = Draw();
  const Color faint = Mix(kRed, kDebugSolid, 0.3f);
  const Color hidden = Nearest(image, {0, 1, -1}, faint);
  EXPECT_GT(hidden.r, 0.5f) << "the wall stays in front";
  EXPECT_GT(hidden.g, 0.15f) << "the edge shows through it";
  EXPECT_COLOR_NEAR(hidden, faint, 0.03f);
  // Beside the wall the same edge is at full strength.
  EXPECT_COLOR_NEAR(Nearest(image, {0.9f, 1, -1}, kDebugSolid), kDebugSolid, kColorTolerance);
}

}  // namespace
}  // namespace ct::test
