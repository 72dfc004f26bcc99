// What the renderer puts on screen, read back pixel by pixel from small scenes.

#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Render.h"
#include "engine/render/ShadowMapCache.h"

#include "engine/render/RenderFixture.h"

namespace ct::test {
namespace {

// Draws small scenes through the RenderTest fixture and compares single pixels with colours worked
// out by hand. A test places a camera and objects, calls Draw and reads the returned picture;
// those that change something and draw again check that the renderer follows the change instead of
// showing what it kept from earlier frames. The picture is 160 x 120 with y counting down, so (80,
// 60) is its centre. Unlit materials allow exact colours, while lit ones are held against the
// ambient colour or a lower bound.
const Color kSky{0.2f, 0.4f, 0.9f, 1};
const Color kRed{1, 0, 0, 1};

TEST_F(RenderTest, RedBoxBeforeBlueSky) {
  AddCamera({0, 0, -5}, kSky);
  // Off to the right (+x): the camera's right is world +x.
  AddMesh("Box", "box", {1.5f, 0, 0}, kRed);
  SceneObject& sun = S().CreateObject("Sun");
  sun.transform.SetEulerAngles({30, 20, 0});
  sun.AddComponent<Light>();

  Image image = Draw();
  // A unit box 5 m ahead with a 60° view is about 21 pixels high; x = 1.5 lands 31 pixels
  // right of the centre.
  Color box = image.At(111, 60);
  // The sun meets the front face at an angle, so red has only a lower bound; the material has no
  // green or blue to reflect.
  EXPECT_GT(box.r, 0.4f);
  EXPECT_LT(box.g, 0.05f);
  EXPECT_LT(box.b, 0.05f);
  // Column 49 is 80 - 31, the box's place mirrored, and row 40 lies 20 above the centre, beyond
  // the box's half height of about 11. A picture flipped sideways or a box drawn too large would
  // fail here.
  EXPECT_COLOR_NEAR(image.At(49, 60), kSky, kColorTolerance);
  EXPECT_COLOR_NEAR(image.At(111, 40), kSky, kColorTolerance);
  EXPECT_COLOR_NEAR(image.At(2, 2), kSky, kColorTolerance);
}

TEST_F(RenderTest, SunLightsFacesTurnedToIt) {
  AddCamera({0, 0, -5}, kSky);
  AddMesh("Box", "box", {0, 0, 0}, {1, 1, 1, 1});
  SceneObject& sun = S().CreateObject("Sun");
  // Shining along +z: straight onto the face the camera sees.
  sun.AddComponent<Light>().shadows = false;
  Color facing = Draw().At(80, 60);
  // Shining along −z: onto the far side.
  sun.transform.SetEulerAngles({0, 180, 0});
  Color away = Draw().At(80, 60);
  Environment defaults;
  // With no sun on the face, a white material shows the ambient colour unchanged. The scene has no
  // Environment component, so a default one supplies the value.
  EXPECT_COLOR_NEAR(away, defaults.ambientColor, kColorTolerance);
  EXPECT_GT(facing.r, away.r + 0.5f);
}

TEST_F(RenderTest, TransparentObjectBlendsOverOpaqueOne) {
  AddCamera({0, 0, -5}, kSky);
  // Made first, so only the passes can put it on top.
  MeshRenderer& glass = AddMesh("Glass", "quad", {0, 0, -1}, {0, 1, 0, 0.5f}, true);
  glass.material.mode = RenderMode::Transparent;
  AddMesh("Wall", "box", {0, 0, 0}, kRed, true);

  Image image = Draw();
  // Half green over red gives (0.5, 0.5, 0). Had the glass blended with the sky instead, blue
  // would show at about 0.45.
  EXPECT_COLOR_NEAR(image.At(80, 60), (Color{0.5f, 0.5f, 0, 1}), kColorTolerance);
}

TEST_F(RenderTest, TransparentObjectsBlendFarthestFirst) {
  AddCamera({0, 0, -5}, kSky);
  // Made before the farther pane, so blending in order of creation would give the wrong result.
  MeshRenderer& nearGlass = AddMesh("Near", "quad", {0, 0, -2}, {0, 0, 1, 0.5f}, true);
  MeshRenderer& farGlass = AddMesh("Far", "quad", {0, 0, -1}, {0, 1, 0, 0.5f}, true);
  nearGlass.material.mode = RenderMode::Transparent;
  farGlass.material.mode = RenderMode::Transparent;
  AddMesh("Wall", "box", {0, 0, 0}, kRed, true);
  // Red, then green over it, then blue over both.
  EXPECT_COLOR_NEAR(Draw().At(80, 60), (Color{0.25f, 0.25f, 0.5f, 1}), kColorTolerance);
}

// Shifts a texture of two texels over an unlit quad and reads one pixel in each half.
TEST_F(RenderTest, TextureOffsetMovesThePattern) {
  // Two texels: black on the left, white on the right.
  Image pattern{2, 1, {0, 0, 0, 255, 255, 255, 255, 255}};
  std::filesystem::create_directories(assets_ / "textures");
  ASSERT_TRUE(WritePng(pattern, assets_ / "textures/halves.png").Ok());
  AddCamera({0, 0, -1}, kSky);
  // A quad 4 wide at 1 m fills the whole view.
  MeshRenderer& quad = AddMesh("Screen", "quad", {0, 0, 0}, {1, 1, 1, 1}, true);
  quad.Object().transform.SetLocalScale({4, 4, 1});
  quad.material.mainTexture = {"textures/halves.png"};

  struct Case {
    const char* name;
    Vec2 offset;
    float left, right;
  };
  // Samples at a quarter and three quarters of the quad: the texel centres.
  const Case cases[] = {{"no offset", {0, 0}, 0, 1}, {"half a turn", {0.5f, 0}, 1, 0},
                        {"a whole turn wraps", {1, 0}, 0, 1}, {"vertical offset only", {0, 0.5f}, 0, 1}};
  // The quad spans 4 m at 1 m; the view spans 2·tan(30°)·aspect = 1.54 m across, so the
  // texel centres at ±1 m are outside it: look at the quad's middle strip instead.
  quad.Object().transform.SetLocalScale({1.2f, 1.2f, 1});
  // Half the view is 0.770 m wide at 1 m and 80 pixels on screen, so 0.3 m, a quarter of the quad,
  // is 31 pixels: columns 49 and 111. These are texel centres, where filtering does not mix black
  // and white.
  const int leftX = 80 - int(0.3f / 0.770f * 80), rightX = 80 + int(0.3f / 0.770f * 80);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pattern is two texels wide, so an offset of 0.5 swaps them and 1 brings them back. Both
    // columns have just one row of texels, so a vertical offset changes nothing.
    quad.material.SetTextureOffset("_MainTex", c.offset);
    Image image = Draw();
    EXPECT_NEAR(image.At(leftX, 60).r, c.left, 0.05f);
    EXPECT_NEAR(image.At(rightX, 60).r, c.right, 0.05f);
  }
}

TEST_F(RenderTest, HiddenOrInactiveRenderersDrawNothing) {
  AddCamera({0, 0, -5}, kSky);
  MeshRenderer& box = AddMesh("Box", "box", {0, 0, 0}, kRed, true);
  struct Case {
    const char* name;
    bool visible, active;
    Color centre;
  };
  const Case cases[] = {{"shown", true, true, kRed},
                        {"hidden", false, true, kSky},
                        {"object inactive", true, false, kSky}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both switches are set in each row, so no case inherits a state from the one before.
    box.SetVisible(c.visible);
    box.Object().SetActive(c.active);
    EXPECT_COLOR_NEAR(Draw().At(80, 60), c.centre, kColorTolerance);
  }
}

TEST_F(RenderTest, ScreenTintCoversTheView) {
  AddCamera({0, 0, -5}, {0, 0, 0, 1});
  AddMesh("Box", "box", {0, 0, 0}, kRed, true);
  SceneObject& filter = S().CreateObject("Water Filter");
  ScreenTint& tint = filter.AddComponent<ScreenTint>();
  tint.material.color = {0, 0, 1, 0.5f};
  Image image = Draw();
  // Half blue over the red box gives (0.5, 0, 0.5), and over the black background (0, 0, 0.5). The
  // corner pixel shows that the tint reaches beyond the objects.
  EXPECT_COLOR_NEAR(image.At(80, 60), (Color{0.5f, 0, 0.5f, 1}), kColorTolerance);
  EXPECT_COLOR_NEAR(image.At(2, 2), (Color{0, 0, 0.5f, 1}), kColorTolerance);
  tint.SetVisible(false);
  EXPECT_COLOR_NEAR(Draw().At(2, 2), (Color{0, 0, 0, 1}), kColorTolerance);
}

TEST_F(RenderTest, SunCastsAShadow) {
  Camera& camera = AddCamera({0, 6, -6}, kSky);
  camera.Object().transform.SetEulerAngles({45, 0, 0});
  MeshRenderer& floor = AddMesh("Floor", "plane", {0, 0, 0}, {1, 1, 1, 1});
  // The floor receives the shadow but casts none itself.
  floor.castShadows = false;
  MeshRenderer& block = AddMesh("Block", "box", {0, 1.5f, 0}, kRed);
  SceneObject& sun = S().CreateObject("Sun");
  sun.transform.SetEulerAngles({90, 0, 0});  // straight down
  Light& light = sun.AddComponent<Light>();
  // At full strength the shadow takes away all of the sun, so the shaded floor can be compared
  // with the ambient colour alone.
  light.shadowStrength = 1;

  // The floor under the block (its near half, which this camera sees past the block) against
  // open floor beside it.
  Vec2 screen{float(kWidth), float(kHeight)};
  // With the sun straight overhead, the shadow is the block's own outline, 0.5 m each way from the
  // origin. The point at x 0.2, z -0.25 lies inside it and the one at x 2.5 well outside.
  Vec3 shaded = camera.WorldToScreenPoint({0.2f, 0, -0.25f}, screen);
  Vec3 open = camera.WorldToScreenPoint({2.5f, 0, -0.25f}, screen);
  Image image = Draw();
  Color inShadow = image.At(int(shaded.x), int(shaded.y));
  Color inSun = image.At(int(open.x), int(open.y));
  Environment defaults;
  EXPECT_COLOR_NEAR(inShadow, defaults.ambientColor, 0.03f);
  EXPECT_GT(inSun.g, inShadow.g + 0.4f);

  // Without shadows the same spot must match the open floor, which shows that the darkness came
  // from the shadow and not from the block being in the way.
  light.shadows = false;
  Color unshadowed = Draw().At(int(shaded.x), int(shaded.y));
  EXPECT_COLOR_NEAR(unshadowed, inSun, 0.03f);

  // The shadow moves with its caster, the view unchanged: the block over the open floor.
  light.shadows = true;
  (void)Draw();
  // A frame with the block in its old place has just been drawn, so a shadow map kept from it
  // would leave the first spot dark and the second lit.
  block.Object().transform.SetPosition({2.5f, 1.5f, 0});
  Image moved = Draw();
  EXPECT_COLOR_NEAR(moved.At(int(shaded.x), int(shaded.y)), inSun, 0.03f);
  EXPECT_COLOR_NEAR(moved.At(int(open.x), int(open.y)), defaults.ambientColor, 0.03f);
}

// Moves two blocks through a series of places and checks three floor points after each. The steps
// form one sequence: each starts from the shadow state the previous one left behind, so their
// order is part of the test.
TEST_F(RenderTest, ShadowsOfStillAndMovingCastersFollowThemFrameByFrame) {
  Camera& camera = AddCamera({0, 6, -6}, kSky);
  camera.Object().transform.SetEulerAngles({45, 0, 0});
  MeshRenderer& floor = AddMesh("Floor", "plane", {0, 0, 0}, {1, 1, 1, 1});
  floor.castShadows = false;
  Transform& still = AddMesh("Still", "box", {-2.5f, 1.5f, 0}, kRed).Object().transform;
  Transform& moving = AddMesh("Moving", "box", {0, 1.5f, 0}, kRed).Object().transform;
  SceneObject& sun = S().CreateObject("Sun");
  sun.transform.SetEulerAngles({90, 0, 0});  // straight down
  sun.AddComponent<Light>().shadowStrength = 1;
  // Floor points under the three places a block may stand (their near halves, seen past them).
  const float xs[] = {-2.5f, 0, 2.5f};
  // Forty metres along z, where the block's shadow falls far from all three points.
  const Vec3 away{0, 1.5f, 40};
  struct Step {
    const char* name;
    Vec3 still, moving;
    int frames;
    bool dark[3];
  };
  // Most steps draw a single frame, so the shadow must be right in the first picture after a move.
  // The settling step draws two frames more than kSettleFrames, so the block has rested longer
  // than that count when the other one returns.
  const Step steps[] = {
      {"both stand", {-2.5f, 1.5f, 0}, {0, 1.5f, 0}, 2, {true, true, false}},
      {"one moves", {-2.5f, 1.5f, 0}, {2.5f, 1.5f, 0}, 1, {true, false, true}},
      {"and moves back", {-2.5f, 1.5f, 0}, {0, 1.5f, 0}, 1, {true, true, false}},
      {"and on", {-2.5f, 1.5f, 0}, {2.5f, 1.5f, 0}, 1, {true, false, true}},
      {"the still one goes", away, {2.5f, 1.5f, 0}, 1, {false, false, true}},
      {"the moving one settles", away, {0, 1.5f, 0}, ShadowMapCache::kSettleFrames + 2, {false, true, false}},
      {"the still one comes back", {-2.5f, 1.5f, 0}, {0, 1.5f, 0}, 1, {true, true, false}},
  };
  Vec2 screen{float(kWidth), float(kHeight)};
  Environment defaults;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    still.SetPosition(step.still);
    moving.SetPosition(step.moving);
    Image image;
    // Only the last picture of a step is checked.
    for (int i = 0; i < step.frames; ++i) image = Draw();
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(xs[k]);
      // The same offset within the shadow's 1 m square as in the test above, so the camera sees
      // the floor and not the block.
      Vec3 at = camera.WorldToScreenPoint({xs[k] + 0.2f, 0, -0.25f}, screen);
      Color c = image.At(int(at.x), int(at.y));
      if (step.dark[k]) {
        EXPECT_COLOR_NEAR(c, defaults.ambientColor, 0.03f);
      } else {
        EXPECT_GT(c.g, defaults.ambientColor.g + 0.4f);
      }
    }
  }
}

TEST_F(RenderTest, FogFadesFarThingsToItsColour) {
  AddCamera({0, 0, 0}, kSky);
  AddMesh("Near", "box", {-0.6f, 0, 3}, {1, 1, 1, 1}, true);
  AddMesh("Far", "box", {8, 0, 60}, {1, 1, 1, 1}, true).Object().transform.SetLocalScale({20, 20, 1});
  Environment& env = S().CreateObject("Environment").AddComponent<Environment>();
  env.fog = true;
  env.fogColor = {0.5f, 0.5f, 0.5f, 1};
  env.fogStart = 10;
  env.fogEnd = 50;
  Image image = Draw();
  Camera& camera = *Camera::Main(S());
  // The points lie on the faces turned to the camera: 3 - 0.5 = 2.5 m is short of the fog's start
  // at 10, and 60 - 0.5 = 59.5 m is past its end at 50.
  Vec3 nearPixel = camera.WorldToScreenPoint({-0.6f, 0, 2.5f}, {float(kWidth), float(kHeight)});
  Vec3 farPixel = camera.WorldToScreenPoint({8, 0, 59.5f}, {float(kWidth), float(kHeight)});
  // Nearer than fogStart: untouched; beyond fogEnd: all fog.
  EXPECT_COLOR_NEAR(image.At(int(nearPixel.x), int(nearPixel.y)), (Color{1, 1, 1, 1}), kColorTolerance);
  EXPECT_COLOR_NEAR(image.At(int(farPixel.x), int(farPixel.y)), env.fogColor, kColorTolerance);
}

// Leaves the fog's distances and colours at their defaults, so it fails if the default fog colour
// and horizon colour drift apart.
TEST_F(RenderTest, WithTheDefaultSkyAndFogFarSceneryMeltsIntoTheHorizon) {
  AddCamera({0, 0, 0}, Camera{}.backgroundColor);
  // A far hill beyond the default fog's end, across the horizon.
  AddMesh("Hill", "box", {0, -10, 400}, {0.3f, 0.7f, 0.3f, 1}, false)
      .Object().transform.SetLocalScale({2000, 20, 1});
  Environment& env = S().CreateObject("Environment").AddComponent<Environment>();
  env.fog = true;
  env.skyGradient = true;
  Image image = Draw();
  Camera& camera = *Camera::Main(S());
  const Vec2 size{float(kWidth), float(kHeight)};
  // The hill's top is at y -10 + 10 = 0, level with the camera. At this distance 1 m is about 0.26
  // pixels, so the points 1 m below and above fall into the neighbouring rows 60 and 59.
  Vec3 hill = camera.WorldToScreenPoint({0, -1, 399.5f}, size);
  Vec3 skyAbove = camera.WorldToScreenPoint({0, 1, 399.5f}, size);
  EXPECT_COLOR_NEAR(image.At(int(hill.x), int(hill.y)), env.horizonColor, kColorTolerance);
  // Just above it the sky is still the horizon's colour: no seam where the hill ends.
  EXPECT_COLOR_NEAR(image.At(int(skyAbove.x), int(skyAbove.y)), image.At(int(hill.x), int(hill.y)), 0.03f);
}

TEST_F(RenderTest, TheSkyFadesFromTheHorizonUpwardsWhereverTheCameraLooks) {
  // The camera's background colour is the upper end of the gradient; the Environment supplies the
  // lower one.
  const Color top{0.2f, 0.45f, 0.9f, 1};
  Camera& camera = AddCamera({0, 2, 0}, top);
  Environment& env = S().CreateObject("Environment").AddComponent<Environment>();
  env.skyGradient = true;
  struct Look {
    const char* name;
    Vec3 euler;
  };
  // The rolled views tell a gradient that follows height in the world from one that merely follows
  // the rows of the picture.
  const Look looks[] = {{"up", {-40, 0, 0}},          {"level", {0, 0, 0}},        {"down", {45, 0, 0}},
                        {"straight down", {90, 0, 0}}, {"level, rolled", {0, 20, 35}}, {"down, rolled", {30, 0, -50}}};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    camera.Object().transform.SetEulerAngles(look.euler);
    Image image = Draw();
    // Undoes projection and view together, which takes a pixel back to points in the world.
    const Mat4 inverse = glm::inverse(camera.ProjectionMatrix(float(kWidth) / kHeight) * camera.ViewMatrix());
    for (int y = 0; y < kHeight; y += 17) {
      for (int x = 0; x < kWidth; x += 23) {
        // Half a pixel is added to aim at its centre, and y is flipped because rows count down:
        // pixel (0, 0) becomes about (-0.994, 0.992).
        const Vec2 ndc{(x + 0.5f) / kWidth * 2 - 1, 1 - (y + 0.5f) / kHeight * 2};
        const Vec4 nearPoint = inverse * Vec4(ndc, -1, 1), farPoint = inverse * Vec4(ndc, 1, 1);
        // Each point must be divided by its own w before subtracting; the difference then runs
        // from the near plane to the far one along the pixel's line of sight.
        const Vec3 ray = Vec3(farPoint) / farPoint.w - Vec3(nearPoint) / nearPoint.w;
        // The upward part of the unit ray, raised to 0.6, is the share of the top colour. A ray
        // 30° up has y 0.5 and gives about 0.66; one below the horizon is clamped to 0 and shows
        // the plain horizon colour.
        const float t = std::pow(std::clamp(glm::normalize(ray).y, 0.0f, 1.0f), 0.6f);
        const Color expected{env.horizonColor.r + (top.r - env.horizonColor.r) * t,
                             env.horizonColor.g + (top.g - env.horizonColor.g) * t,
                             env.horizonColor.b + (top.b - env.horizonColor.b) * t, 1};
        SCOPED_TRACE(::testing::Message() << "pixel " << x << ", " << y);
        EXPECT_COLOR_NEAR(image.At(x, y), expected, 0.02f);
      }
    }
  }
}

TEST_F(RenderTest, DrawnPoseReplacesTheTransform) {
  AddCamera({0, 0, -5}, kSky);
  MeshRenderer& body = AddMesh("Body", "box", {-1.5f, 0, 0}, kRed, true);
  // A child moves with the pose its parent is drawn at.
  SceneObject& child = S().CreateObject("Child", &body.Object());
  child.transform.SetLocalPosition({0, 1, 0});
  MeshRenderer& childBox = child.AddComponent<MeshRenderer>();
  childBox.material.color = {0, 1, 0, 1};
  childBox.material.unlit = true;
  const std::string bodyPath = body.Object().Path();
  // The child gets no pose of its own here, so it can only reach its expected place through the
  // parent's drawn pose.
  render_->SetDrawnPoseFunction([bodyPath](const SceneObject& o) -> std::optional<DrawnPose> {
    if (o.Path() != bodyPath) return std::nullopt;
    return DrawnPose{{1.5f, 0, 0}, IdentityRotation()};
  });
  Image image = Draw();
  EXPECT_COLOR_NEAR(image.At(111, 60), kRed, kColorTolerance);
  // The body's transform still says x -1.5, which would land on this pixel; sky here shows that
  // the pose replaced it and did not add a second copy.
  EXPECT_COLOR_NEAR(image.At(49, 60), kSky, kColorTolerance);
  // One metre up is about 21 pixels.
  EXPECT_COLOR_NEAR(image.At(111, 39), (Color{0, 1, 0, 1}), kColorTolerance);
}

TEST_F(RenderTest, WorldTextShowsItsLetters) {
  AddCamera({0, 0, -5}, {0, 0, 0, 1});
  SceneObject& label = S().CreateObject("Label");
  WorldText& text = label.AddComponent<WorldText>();
  text.text = "HH";
  text.material.color = {1, 1, 0, 1};
  Image image = Draw();
  // An H's uprights are lit; count yellow pixels along the middle row and left of centre,
  // inside the text's line, so a missing or misplaced label shows as none.
  int lit = 0;
  // Counts yellow only, so white or grey pixels would not pass as the label's colour.
  for (int x = 40; x < 120; ++x) lit += image.At(x, 60).r > 0.5f && image.At(x, 60).b < 0.2f;
  EXPECT_GE(lit, 6);
  // Forty rows above the text the background must stay black, so a filled rectangle in place of
  // letters does not pass unnoticed if it reaches there.
  EXPECT_COLOR_NEAR(image.At(80, 20), (Color{0, 0, 0, 1}), kColorTolerance);
  text.SetVisible(false);
  Image hidden = Draw();
  int litHidden = 0;
  // Blue is not looked at this time: against black, a red value above a half already means
  // something was drawn.
  for (int x = 40; x < 120; ++x) litHidden += hidden.At(x, 60).r > 0.5f;
  EXPECT_EQ(litHidden, 0);
}

TEST_F(RenderTest, MissingTextureIsOneErrorAndDrawsPlainColour) {
  LogCapture log;
  AddCamera({0, 0, -5}, kSky);
  MeshRenderer& box = AddMesh("Box", "box", {0, 0, 0}, kRed, true);
  box.material.mainTexture = {"textures/none.png"};
  Image first = Draw();
  // The second frame uses the missing texture again and must not add another error.
  Draw();
  EXPECT_COLOR_NEAR(first.At(80, 60), kRed, kColorTolerance);
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.Texts(LogLevel::Error)[0].starts_with("Texture \"textures/none.png\" cannot be loaded: "));
}

// Unlike a missing texture, an unknown mesh leaves nothing to draw, so the sky shows through. Two
// frames are drawn, yet the whole list of errors must hold one line.
TEST_F(RenderTest, UnknownMeshIsOneErrorLine) {
  LogCapture log;
  AddCamera({0, 0, -5}, kSky);
  AddMesh("Thing", "teapot", {0, 0, 0}, kRed, true);
  Image image = Draw();
  Draw();
  EXPECT_COLOR_NEAR(image.At(80, 60), kSky, kColorTolerance);
  EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"MeshRenderer: no mesh named \"teapot\""}));
  EXPECT_EQ(log.Lines()[0].context, "Thing");
}

TEST_F(RenderTest, ATextureReadAgainIsDrawnAnewAndABrokenOneKeepsTheOld) {
  const std::string path = "textures/swatch.png";
  std::filesystem::create_directories(assets_ / "textures");
  // Channels of 0 and 1 become bytes 0 and 255 exactly. A failed assert inside the lambda leaves
  // only the lambda, not the test.
  auto save = [&](Color c) {
    Image swatch{1, 1, {uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255), 255}};
    ASSERT_TRUE(WritePng(swatch, assets_ / path).Ok());
  };
  save(kRed);
  AddCamera({0, 0, -1}, kSky);
  MeshRenderer& quad = AddMesh("Screen", "quad", {0, 0, 0}, {1, 1, 1, 1}, true);
  quad.Object().transform.SetLocalScale({4, 4, 1});
  quad.material.mainTexture = {path};
  // This draw also loads the texture, and the reloads below need that: a path not drawn yet is
  // skipped with success.
  EXPECT_COLOR_NEAR(Draw().At(80, 60), kRed, kColorTolerance);

  const Color green{0, 1, 0, 1};
  save(green);
  // The new file is already written at this point; the reload picks it up under the same path,
  // with no change to the material.
  ASSERT_TRUE(render_->ReloadTexture(path).Ok());
  EXPECT_COLOR_NEAR(Draw().At(80, 60), green, kColorTolerance);

  // The stream closes at the end of the statement, so the broken content is in place before the
  // reload.
  std::ofstream(assets_ / path, std::ios::binary) << "not a picture";
  Result<void> broken = render_->ReloadTexture(path);
  ASSERT_FALSE(broken.Ok());
  EXPECT_NE(broken.Message().find("Texture \"textures/swatch.png\" cannot be loaded"), std::string::npos)
      << broken.Message();
  // The failed read left the last good picture, green, in use.
  EXPECT_COLOR_NEAR(Draw().At(80, 60), green, kColorTolerance);
  // A texture nothing has drawn yet has nothing to read again.
  EXPECT_TRUE(render_->ReloadTexture("textures/unused.png").Ok());
}

}  // namespace
}  // namespace ct::test
