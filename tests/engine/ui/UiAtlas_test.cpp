// The UI's atlas on its own: where the pictures' parts land among the font's glyphs, which of
// a picture's halved copies a drawing size reads, and the borders that keep filtering off the
// neighbours.

#include "engine/ui/UiAtlas.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>

namespace ct::test {
namespace {

/// A picture whose every texel has a colour of its own (`seed` tells pictures apart).
Image Distinct(int width, int height, int seed) {
  Image image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red steps by 8 a column and green by 8 a row, so colours stay apart within 32 texels a
      // side. Blue, 200 - seed, separates pictures whose reds overlap, such as the bar and the
      // icon.
      image.rgba.insert(image.rgba.end(), {uint8_t(seed * 40 + x * 8), uint8_t(y * 8 + 3), uint8_t(200 - seed), 255});
    }
  }
  return image;
}

/// The texel of the atlas at column x, row y.
std::array<uint8_t, 4> AtlasTexel(ImFontAtlas& fonts, int x, int y) {
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  fonts.GetTexDataAsRGBA32(&pixels, &width, &height);
  // Texels lie row by row, four bytes each, so the row counts whole atlas widths before the column
  // is added.
  const unsigned char* p = pixels + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

std::array<uint8_t, 4> Texel(const Image& image, int x, int y) {
  const uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

class UiAtlasTest : public ::testing::Test {
 protected:
  // Pictures go in before Build, and the pixels are fetched after it, because the texture's size
  // and contents are settled only then. A test that builds again must fetch them again, or At
  // would scale by an old size.
  void SetUp() override {
    fonts_.AddFontDefault();
    atlas_.Add("bar", 1, bar_);
    atlas_.Add("icon", 1, icon_);
    // Wider than the glyphs alone would make the atlas.
    atlas_.Add("banner", 1, banner_);
    atlas_.Build(fonts_);
    fonts_.GetTexDataAsRGBA32(&pixels_, &width_, &height_);
  }
  /// The atlas texel under atlas coordinates `uv`.
  std::array<uint8_t, 4> At(Vec2 uv) {
    // Scaling by the atlas size and rounding down gives the texel that contains the point, so a
    // texel's centre finds that same texel.
    return AtlasTexel(fonts_, int(std::floor(uv.x * float(width_))), int(std::floor(uv.y * float(height_))));
  }

  const Image bar_ = Distinct(8, 4, 1);
  const Image icon_ = Distinct(4, 4, 2);
  const Image banner_ = Distinct(1500, 2, 3);
  ImFontAtlas fonts_;
  UiAtlas atlas_;
  // Points into memory owned by fonts_; it is not freed here.
  unsigned char* pixels_ = nullptr;
  int width_ = 0, height_ = 0;
};

// The level follows from the part's texels per drawn pixel, and the side squeezed more decides.
// The bar drawn at 8 x 1 has ratios 1 and 4, so it reads level 2; its left quarter has 2 texels
// over 2 pixels, so it stays at level 0.
TEST_F(UiAtlasTest, APicturesPartMapsOntoItsTexelsInTheLevelItsDrawingSizeReads) {
  struct Case {
    const char* name;
    std::string path;
    Vec2 uv0, uv1;  // the part, picture coordinates
    Vec2 pixels;    // the drawn quad's sides
    int level;
  };
  const std::vector<Case> cases = {
      {"whole bar at its size", "bar", {0, 0}, {1, 1}, {8, 4}, 0},
      {"bar filled to a quarter from the left", "bar", {0, 0}, {0.25f, 1}, {2, 4}, 0},
      {"bar filled to half from the bottom", "bar", {0, 0.5f}, {1, 1}, {8, 2}, 0},
      {"bar magnified", "bar", {0, 0}, {1, 1}, {80, 40}, 0},
      {"bar at half size", "bar", {0, 0}, {1, 1}, {4, 2}, 1},
      {"bar squeezed along one side", "bar", {0, 0}, {1, 1}, {8, 1}, 2},
      {"half-filled bar at half size", "bar", {0, 0}, {0.5f, 1}, {2, 2}, 1},
      {"icon far away", "icon", {0, 0}, {1, 1}, {0.5f, 0.5f}, 2},
      {"banner", "banner", {0, 0}, {1, 1}, {1500, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(atlas_.Holds(c.path, 1));
    std::optional<AtlasUv> uv = atlas_.Map(c.path, c.uv0, c.uv1, c.pixels);
    ASSERT_TRUE(uv);
    const Image& picture = c.path == "bar" ? bar_ : c.path == "icon" ? icon_ : banner_;
    // The halved copies are made again from the source picture, so the expected colours do not
    // come from the atlas.
    const Image level = UiAtlas::Levels(picture)[std::size_t(c.level)];
    // Each texel centre of the level inside the part lands on that texel in the atlas.
    const int x0 = int(std::lround(c.uv0.x * float(level.width))), x1 = int(std::lround(c.uv1.x * float(level.width)));
    const int y0 = int(std::lround(c.uv0.y * float(level.height))), y1 = int(std::lround(c.uv1.y * float(level.height)));
    for (int y = y0; y < std::max(y1, y0 + 1); ++y) {
      // Wide parts are sampled: the banner steps by 1500 / 16 = 93 columns, while small ones step
      // by 1. The max also keeps the step from being 0, and the loop takes at least one texel.
      for (int x = x0; x < std::max(x1, x0 + 1); x += std::max(1, (x1 - x0) / 16)) {
        SCOPED_TRACE(testing::Message() << "texel " << x << ", " << y);
        // The texel's centre as a fraction of the part, not of the picture: for the quarter of the
        // bar, column 1 gives (1.5 / 8) / 0.25 = 0.75.
        const Vec2 inPart{((float(x) + 0.5f) / float(level.width) - c.uv0.x) / (c.uv1.x - c.uv0.x),
                          ((float(y) + 0.5f) / float(level.height) - c.uv0.y) / (c.uv1.y - c.uv0.y)};
        EXPECT_EQ(At(uv->uv0 + inPart * (uv->uv1 - uv->uv0)), Texel(level, x, y));
      }
    }
  }
}

TEST_F(UiAtlasTest, EachLevelIsBorderedByItsOppositeEdgesAsARepeatingTextureIs) {
  for (const std::string& path : std::vector<std::string>{"bar", "icon"}) {
    const Image& picture = path == "bar" ? bar_ : icon_;
    const std::vector<Image> levels = UiAtlas::Levels(picture);
    for (std::size_t l = 0; l < levels.size(); ++l) {
      SCOPED_TRACE(testing::Message() << path << " level " << l);
      const Image& level = levels[l];
      // Drawn so that this level is read: minified by 2^l.
      const float shrink = std::pow(2.0f, float(l));
      std::optional<AtlasUv> uv =
          atlas_.Map(path, {0, 0}, {1, 1}, {float(picture.width) / shrink, float(picture.height) / shrink});
      ASSERT_TRUE(uv);
      // The corner should fall on a texel edge, so rounding removes float error where rounding
      // down could land one texel off.
      const int left = int(std::lround(uv->uv0.x * float(width_))), top = int(std::lround(uv->uv0.y * float(height_)));
      const int w = level.width, h = level.height;
      // The sizes also prove that level l was the one mapped: the bar's level 2, for example, must
      // be 2 x 1.
      ASSERT_EQ(int(std::lround(uv->uv1.x * float(width_))) - left, w);
      ASSERT_EQ(int(std::lround(uv->uv1.y * float(height_))) - top, h);
      // One texel left of the level lies its own last column, so filtering across the edge blends
      // with the far side, not with a neighbour in the atlas.
      EXPECT_EQ(AtlasTexel(fonts_, left - 1, top), Texel(level, w - 1, 0)) << "left";
      EXPECT_EQ(AtlasTexel(fonts_, left + w, top), Texel(level, 0, 0)) << "right";
      EXPECT_EQ(AtlasTexel(fonts_, left, top - 1), Texel(level, 0, h - 1)) << "top";
      EXPECT_EQ(AtlasTexel(fonts_, left, top + h), Texel(level, 0, 0)) << "bottom";
      EXPECT_EQ(AtlasTexel(fonts_, left - 1, top - 1), Texel(level, w - 1, h - 1)) << "corner";
    }
  }
}

TEST_F(UiAtlasTest, APictureReadAgainWaitsForTheNextBuild) {
  EXPECT_FALSE(atlas_.Stale());
  EXPECT_FALSE(atlas_.Map("unknown", {0, 0}, {1, 1}, {4, 4}));
  const Image redrawn = Distinct(4, 4, 4);
  atlas_.Add("icon", 2, redrawn);
  EXPECT_TRUE(atlas_.Stale());
  // Has answers for what was added, Holds for what the last build placed; between Add and Build
  // the two differ.
  EXPECT_TRUE(atlas_.Has("icon", 2));
  EXPECT_FALSE(atlas_.Holds("icon", 1));
  EXPECT_FALSE(atlas_.Holds("icon", 2));
  // The old version is dropped as soon as the new one is added, so until the next build a caller
  // gets no place for the picture.
  EXPECT_FALSE(atlas_.Map("icon", {0, 0}, {1, 1}, {4, 4}));

  atlas_.Build(fonts_);
  fonts_.GetTexDataAsRGBA32(&pixels_, &width_, &height_);
  EXPECT_FALSE(atlas_.Stale());
  ASSERT_TRUE(atlas_.Holds("icon", 2));
  std::optional<AtlasUv> uv = atlas_.Map("icon", {0, 0}, {1, 1}, {4, 4});
  ASSERT_TRUE(uv);
  // The centre of column 3, row 0. The new icon is as large as the old one, so only its colour can
  // show that it was replaced.
  EXPECT_EQ(At(uv->uv0 + Vec2(3.5f / 4, 0.5f / 4) * (uv->uv1 - uv->uv0)), Texel(redrawn, 3, 0));
  // The others are still there after the new build.
  std::optional<AtlasUv> bar = atlas_.Map("bar", {0, 0}, {1, 1}, {8, 4});
  ASSERT_TRUE(bar);
  EXPECT_EQ(At(bar->uv0 + Vec2(0.5f / 8, 3.5f / 4) * (bar->uv1 - bar->uv0)), Texel(bar_, 0, 3));
}

TEST_F(UiAtlasTest, APictureThatCouldNotBeReadStaysOut) {
  atlas_.Add("missing", 1, Image{});
  // The failed version is still remembered as added, though it brings nothing to place and so
  // calls for no build.
  EXPECT_TRUE(atlas_.Has("missing", 1));
  EXPECT_FALSE(atlas_.Stale());
  atlas_.Build(fonts_);
  EXPECT_FALSE(atlas_.Holds("missing", 1));
  EXPECT_FALSE(atlas_.Map("missing", {0, 0}, {1, 1}, {4, 4}));
  EXPECT_TRUE(atlas_.Holds("bar", 1));
}

TEST(UiAtlasLevels, EachLevelHalvesTheOneBeforeAndAveragesItsTexels) {
  Image picture{4, 2, {}};
  for (uint8_t v : {0, 40, 80, 120, 160, 200, 240, 252}) picture.rgba.insert(picture.rgba.end(), {v, v, v, 255});
  const std::vector<Image> levels = UiAtlas::Levels(picture);
  // 4 x 2, 2 x 1 and 1 x 1: a side that has reached 1 stays there while the other goes on halving.
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[1].width, 2);
  EXPECT_EQ(levels[1].height, 1);
  EXPECT_EQ(levels[2].width, 1);
  EXPECT_EQ(levels[2].height, 1);
  // (0 + 40 + 160 + 200) / 4 and (80 + 120 + 240 + 252) / 4, then their mean.
  EXPECT_EQ(Texel(levels[1], 0, 0)[0], 100);
  EXPECT_EQ(Texel(levels[1], 1, 0)[0], 173);
  // The mean of 100 and 173 is 136.5, so this also fixes that halves round up.
  EXPECT_EQ(Texel(levels[2], 0, 0)[0], 137);
}

// Nearest is meant on a doubling scale, so the level changes at the square root of 2 (about 1.414)
// and at twice that (about 2.828). Ratios below 1 read level 0, and 1000 stops at the last of the
// 5 levels.
TEST(UiAtlasLevels, TheLevelReadIsTheNearestToTheMinification) {
  struct Case {
    float texelsPerPixel;
    int levels;
    int level;
  };
  const std::vector<Case> cases = {
      {0.25f, 5, 0}, {1, 5, 0}, {1.41f, 5, 0}, {1.42f, 5, 1}, {2, 5, 1},
      {2.82f, 5, 1}, {2.83f, 5, 2}, {4, 5, 2},  {1000, 5, 4}, {3, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texelsPerPixel);
    EXPECT_EQ(UiAtlas::LevelFor(c.texelsPerPixel, c.levels), c.level);
  }
}

}  // namespace
}  // namespace ct::test
