// The UI drawn on the GPU: pictures and text come from one texture, so a HUD of several pictures
// is one draw call, and it looks as it did from the pictures' own textures (its first frame).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/RenderFixture.h"
#include "engine/ui/Ui.h"
#include "support/GuiDrawer.h"

namespace ct::test {
namespace {

const Color kSky{0.2f, 0.3f, 0.4f, 1};
const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
// Two drawings of one picture may differ by this much (rounding of the halved copies).
constexpr float kSameLook = 3.5f / 255.0f;

class UiPicturesTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ui_ = &engine_->AddSystem(std::make_unique<UiSystem>(
        *engine_, UiSettings{.assetRoot = assets_, .fontPath = GameFontPath(), .useGpu = true}));
    std::filesystem::create_directories(assets_ / "textures");
    AddCamera({0, 0, -1}, kSky);
    canvas_ = &S().CreateObject("Canvas");
    canvas_->AddComponent<Canvas>().referenceResolution = {float(kWidth), float(kHeight)};
  }

  /// Saves a picture of `width` × `height` texels coloured by `color(x, y)` under textures/.
  TextureRef Save(const std::string& name, int width, int height, const std::function<Color(int, int)>& color) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        Color c = color(x, y);
        image.rgba.insert(image.rgba.end(), {uint8_t(std::lround(c.r * 255)), uint8_t(std::lround(c.g * 255)),
                                             uint8_t(std::lround(c.b * 255)), 255});
      }
    }
    const std::string path = "textures/" + name + ".png";
    EXPECT_TRUE(WritePng(image, assets_ / path).Ok());
    return {path};
  }

  /// An element on the canvas with its top-left corner at `at` and `size`, pixels.
  SceneObject& Element(std::string name, Vec2 at, Vec2 size) {
    SceneObject& o = S().CreateObject(std::move(name), canvas_);
    UiRect& r = o.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.position = at;
    r.size = size;
    return o;
  }
  UiImage& AddImage(std::string name, Vec2 at, Vec2 size, const TextureRef& texture, FillMethod fill = FillMethod::None,
                    float amount = 1) {
    UiImage& image = Element(std::move(name), at, size).AddComponent<UiImage>();
    image.texture = texture;
    image.fillMethod = fill;
    image.SetFillAmount(amount);
    return image;
  }
  void AddText(Vec2 at, std::string text) {
    UiText& t = Element("Label", at, {40, 20}).AddComponent<UiText>();
    t.text = std::move(text);
    t.fontSize = 16;
  }

  UiSystem* ui_ = nullptr;  // owned by engine_
  SceneObject* canvas_ = nullptr;
};

/// A pixel of a drawn picture and the colour it should have.
struct Point {
  const char* name;
  int x, y;
  Color color;
};

void ExpectSameLook(const Image& a, const Image& b) {
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  int differing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const Color p = a.At(x, y), q = b.At(x, y);
      const float most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      if (most > kSameLook && differing++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y << " differs by " << most * 255;
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(UiPicturesTest, AHudOfSeveralPicturesIsOneDrawCallAndLooksAsFromTheirOwnTextures) {
  const TextureRef quarters = Save("quarters", 4, 4, [](int x, int y) {
    return y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kYellow);
  });
  const TextureRef halves = Save("halves", 8, 4, [](int x, int) { return x < 4 ? kRed : kGreen; });
  const TextureRef bands = Save("bands", 4, 8, [](int, int y) { return y < 4 ? kBlue : kRed; });
  const TextureRef checker = Save("checker", 64, 64, [](int x, int y) { return (x + y) % 2 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1}; });

  Element("Panel", {4, 4}, {32, 32}).AddComponent<UiPanel>().texture = quarters;
  AddImage("Filled from the left", {40, 4}, {40, 20}, halves, FillMethod::Horizontal, 0.5f);
  AddImage("Filled from the bottom", {84, 4}, {40, 20}, bands, FillMethod::Vertical, 0.5f);
  // Drawn at 3.2 texels a pixel: mipmapped, the checks melt to grey.
  AddImage("Far checks", {4, 40}, {20, 20}, checker);
  AddText({40, 40}, "Hud");
  GuiDrawer& radar = S().CreateObject("Radar").AddComponent<GuiDrawer>();
  radar.script = [&](ImmediateGui& gui) {
    gui.RotateAroundPivot(30, {115, 85});
    gui.DrawTexture({{100, 70}, {30, 30}}, quarters);
  };

  // The first frame draws each picture from its own texture; from the next, all from the atlas.
  const Image own = Draw();
  EXPECT_GT(ui_->DrawCalls(), 1);
  const Image atlas = Draw();
  EXPECT_EQ(ui_->DrawCalls(), 1);
  const std::vector<Point> points = {
      {"panel, top left", 12, 12, kRed},
      {"panel, top right", 28, 12, kGreen},
      {"panel, bottom left", 12, 28, kBlue},
      {"panel, bottom right", 28, 28, kYellow},
      // Half the bar shows the picture's left half, unsqueezed; the rest is not drawn.
      {"left fill, three quarters in", 55, 14, kRed},
      {"left fill, past the amount", 70, 14, kSky},
      {"bottom fill, just above the cut", 104, 16, kRed},
      {"bottom fill, past the amount", 104, 8, kSky},
      {"far checks", 14, 50, kGrey},
      {"turned picture, its top left quarter", 112, 74, kRed},
  };
  for (const Image* picture : {&own, &atlas}) {
    SCOPED_TRACE(picture == &own ? "own textures" : "atlas");
    for (const Point& p : points) {
      SCOPED_TRACE(p.name);
      EXPECT_COLOR_NEAR(picture->At(p.x, p.y), p.color, kSameLook);
    }
  }
  ExpectSameLook(own, atlas);
  // Nothing new to place: the atlas stays as it is.
  ExpectSameLook(atlas, Draw());
  EXPECT_EQ(ui_->DrawCalls(), 1);
}

TEST_F(UiPicturesTest, APictureReadAgainIsDrawnAnewFromTheNextFrame) {
  const TextureRef swatch = Save("swatch", 2, 2, [](int, int) { return kRed; });
  AddText({4, 4}, "Hi");
  AddImage("Swatch", {60, 40}, {40, 40}, swatch);
  Draw();
  EXPECT_COLOR_NEAR(Draw().At(80, 60), kRed, kColorTolerance);
  EXPECT_EQ(ui_->DrawCalls(), 1);

  Save("swatch", 2, 2, [](int, int) { return kGreen; });
  ASSERT_TRUE(render_->ReloadTexture(swatch.path).Ok());
  // At once from its own texture, then from the atlas built again.
  EXPECT_COLOR_NEAR(Draw().At(80, 60), kGreen, kColorTolerance);
  EXPECT_EQ(ui_->DrawCalls(), 2);
  EXPECT_COLOR_NEAR(Draw().At(80, 60), kGreen, kColorTolerance);
  EXPECT_EQ(ui_->DrawCalls(), 1);
}

TEST_F(UiPicturesTest, TheFocusRingKeepsToTheOutlineOfThePlainOrPicturedButton) {
  canvas_->GetComponent<Canvas>()->navigation = true;
  const TextureRef disc = Save("disc", 8, 8, [](int, int) { return kGreen; });
  // 100 × 30 each, so the ring stands 6 pixels off the button, 3 wide.
  SceneObject& plain = Element("Plain", {20, 20}, {100, 30});
  plain.AddComponent<UiPanel>().color = kGreen;
  plain.AddComponent<UiButton>();
  SceneObject& pictured = Element("Pictured", {20, 70}, {100, 30});
  pictured.AddComponent<UiImage>().texture = disc;
  pictured.AddComponent<UiButton>();
  Draw();
  ASSERT_TRUE(ui_->HandleEvent(KeyEvent{.key = Key::Down, .down = true}));

  const Color kWhite{1, 1, 1, 1};
  struct Case {
    const char* name;
    Vec2 at;  // the button's top-left corner
    bool squareCorner;
  };
  const Case cases[] = {{"a plain rectangle: square corners", {20, 20}, true},
                        {"a picture: round ends", {20, 70}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image picture = Draw();
    const int x = int(c.at.x), y = int(c.at.y);
    // Off the corner along its diagonal lies a ring that keeps its distance from a square
    // corner, and well outside one that rounds the button's end.
    std::vector<Point> points = {{"the ring along the top edge", x + 50, y - 6, kWhite},
                                 {"the button's left edge", x + 1, y + 15, kGreen},
                                 {"off the corner", x - 5, y - 5, c.squareCorner ? kWhite : kSky}};
    // A picture's corners are its own (transparent in a pill); a rectangle's stay clear.
    if (c.squareCorner) points.push_back({"the button's own corner", x + 1, y + 1, kGreen});
    for (const Point& p : points) {
      SCOPED_TRACE(p.name);
      // The ring's edges are smoothed: white there is at least three quarters white.
      EXPECT_COLOR_NEAR(picture.At(p.x, p.y), p.color, p.color == kWhite ? 0.25f : kColorTolerance);
    }
    ui_->HandleEvent(KeyEvent{.key = Key::Down, .down = true});
  }
}

}  // namespace
}  // namespace ct::test
