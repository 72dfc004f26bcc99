// The radar overlay, as drawn: the square at each screen place and its scale from the screen
// width, the markers of tagged objects within range (centred, or pinned to the rim), the lists
// that fall short, north-up or turning with its owner, the tint, and the switch for all radars;
// the demo level's radar beside the HUD, the touch controls and the banner.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Ui.h"
#include "level_objects/LevelObjectsFixture.h"
#include "level_objects/RadarSystem1.h"
#include "support/GameAssets.h"

namespace ct::test {
namespace {

constexpr float kPixelTolerance = 1e-3f;
constexpr float kDegreeTolerance = 1e-2f;

const TextureRef kGem{"textures/level_objects/radar-gem.png"};
const TextureRef kEnemy{"textures/level_objects/radar-enemy.png"};
const TextureRef kCheckpoint{"textures/level_objects/radar-checkpoint.png"};
const TextureRef kBase{"textures/level_objects/radar-base.png"};
const TextureRef kNeedle{"textures/level_objects/radar-needle.png"};

using Alignment = RadarSystem1::Alignment;

/// An engine with a screen of the given size and the UI that records what the GUI draws.
struct RadarScreen {
  Engine engine;
  RenderSystem* render = nullptr;  // owned by engine
  UiSystem* ui = nullptr;          // owned by engine

  explicit RadarScreen(Vec2 screen = {1280, 720}) {
    render = &engine.AddSystem(std::make_unique<RenderSystem>(
        engine, RenderSettings{.width = int(screen.x), .height = int(screen.y)}));
    ui = &engine.AddSystem(std::make_unique<UiSystem>(
        engine, UiSettings{.fontPath = GameFontPath()}));
  }
  /// Every texture drawn by the last frame, in order.
  const std::vector<GuiDrawCommand>& Drawn() const { return ui->Gui().DrawnThisFrame(); }
  /// The draws of `texture` in the last frame, in order.
  std::vector<GuiDrawCommand> DrawnOf(const TextureRef& texture) const {
    std::vector<GuiDrawCommand> out;
    for (const GuiDrawCommand& c : Drawn()) {
      if (c.texture == texture) out.push_back(c);
    }
    return out;
  }
};

/// A radar on an object of its own with a background and a needle, tags as given.
RadarSystem1& AddRadar(SceneObject& owner, std::vector<std::string> tags = {}, std::vector<TextureRef> markers = {}) {
  RadarSystem1& radar = owner.AddComponent<RadarSystem1>();
  radar.compassBase = kBase;
  radar.NavCompass = kNeedle;
  radar.EnemyTag = std::move(tags);
  radar.Navtexture = std::move(markers);
  return radar;
}

SceneObject& Tagged(Scene& s, const char* name, const char* tag, Vec3 at) {
  SceneObject& o = Place(s, name, at);
  o.tag = tag;
  return o;
}

// What a draw looks like on screen: the rectangle it was given (before any turn), and the turn.
float Side(const GuiDrawCommand& c) { return glm::length(c.corners[1] - c.corners[0]); }
Vec2 Middle(const GuiDrawCommand& c) { return (c.corners[0] + c.corners[2]) * 0.5f; }
/// Clockwise on screen, degrees in (-180, 180].
float Turn(const GuiDrawCommand& c) {
  const Vec2 edge = c.corners[1] - c.corners[0];
  return glm::degrees(std::atan2(edge.y, edge.x));
}

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = kPixelTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectTurn(const GuiDrawCommand& c, float degrees) {
  const float off = std::remainder(Turn(c) - degrees, 360.0f);
  EXPECT_NEAR(off, 0, kDegreeTolerance) << "turned " << Turn(c) << " degrees, not " << degrees;
}

TEST(RadarSystem1, LaysItsSquareOutByTheScreenWidthAtEachScreenPlace) {
  struct Case {
    const char* name;
    Vec2 screen;
    float size;
    int alignment;
    Vec2 corner;  // top-left of the square
    float side;
  };
  const Case cases[] = {
      {"defaults on a 1280 × 720 screen", {1280, 720}, 400, 0, {10, 10}, 400},
      {"left top on a 1920 × 1080 screen: scaled by 1.5", {1920, 1080}, 400, 1, {15, 15}, 600},
      {"right top overhangs the edge by the margin", {1280, 720}, 400, 2, {890, 10}, 400},
      {"left bottom overhangs the lower edge", {1280, 720}, 400, 3, {10, 330}, 400},
      {"right bottom", {1280, 720}, 400, 4, {890, 330}, 400},
      {"middle top sits one square's height down", {1280, 720}, 400, 5, {450, 410}, 400},
      {"middle bottom", {1280, 720}, 200, 6, {550, 530}, 200},
      {"middle top on a 2340 × 1080 phone", {2340, 1080}, 110, 5,
       {1170 - 110 * 1.828125f / 2 + 10 * 1.828125f, 120 * 1.828125f}, 110 * 1.828125f},
      {"an odd width halves to the whole pixel below", {1281, 720}, 100, 5,
       {640 - 50 * 1.00078125f + 10 * 1.00078125f, 110 * 1.00078125f}, 100 * 1.00078125f},
      {"a tall screen scales by its width alone", {1080, 2340}, 400, 1, {8.4375f, 8.4375f}, 337.5f},
      {"a place not in the list stays at the very corner", {1280, 720}, 400, 9, {0, 0}, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RadarScreen screen(c.screen);
    LoadBuiltScene(screen.engine, [&](Scene& s) {
      RadarSystem1& radar = AddRadar(Place(s, "Player", {0, 0, 0}));
      radar.Size = c.size;
      radar.PositionAlignment = Alignment(c.alignment);
      radar.PositionOffset = {50, 70};  // the margin is always the radar's own
    });
    RunFrames(screen.engine, 1);
    ASSERT_EQ(screen.Drawn().size(), 2u);
    // The background, then the needle, each over the whole square, upright.
    for (int i = 0; i < 2; ++i) {
      const GuiDrawCommand& d = screen.Drawn()[i];
      EXPECT_EQ(d.texture, i == 0 ? kBase : kNeedle);
      ExpectNear(d.corners[0], c.corner);
      EXPECT_NEAR(Side(d), c.side, kPixelTolerance);
      ExpectTurn(d, 0);
    }
  }
}

TEST(RadarSystem1, KeepsItsLayoutWhenTheScreenChangesSize) {
  RadarScreen screen({1280, 720});
  LoadBuiltScene(screen.engine, [&](Scene& s) { AddRadar(Place(s, "Player", {0, 0, 0})).PositionAlignment = Alignment::RightTop; });
  RunFrames(screen.engine, 1);
  screen.render->SetScreenSize(1920, 1080);
  RunFrames(screen.engine, 1);
  ASSERT_EQ(screen.DrawnOf(kBase).size(), 1u);
  ExpectNear(screen.DrawnOf(kBase)[0].corners[0], {890, 10});
  EXPECT_NEAR(Side(screen.DrawnOf(kBase)[0]), 400, kPixelTolerance);
}

TEST(RadarSystem1, MarksTheTaggedObjectsWithinRange) {
  // 1280 × 720, defaults: the square at (10, 10), 400 wide, centre C = (210, 210), rim 200,
  // markers 28 wide. The player stands at (5, 1, -3); positions are from there.
  const Vec2 centre{210, 210};
  struct Case {
    const char* name;
    float scale, distance;
    Vec3 offset;  // of the gem from the player, world metres
    bool shown;
    Vec2 corner;  // of the marker
  };
  const Case cases[] = {
      {"30 east, 40 north: right and up, centred", 1, 100, {30, 0, 40}, true, centre + Vec2(30 - 14, -40 - 14)},
      {"height plays no part on the map", 1, 100, {30, 25, 40}, true, centre + Vec2(30 - 14, -40 - 14)},
      {"west and south: left and down", 1, 100, {-20, 0, -10}, true, centre + Vec2(-20 - 14, 10 - 14)},
      {"150 away is out of range", 1, 100, {150, 0, 0}, false, {}},
      {"150 away at scale 2 is in range; its corner pulled in less", 2, 100, {150, 0, 0}, true,
       centre + Vec2(75 - 7, -7)},
      {"a scale of -3 works as 1", -3, 100, {30, 0, 40}, true, centre + Vec2(30 - 14, -40 - 14)},
      {"at scale 0.5 twice as far out, still centred; at exactly the range", 0.5f, 100, {30, 0, 40}, true, centre + Vec2(60 - 14, -80 - 14)},
      {"just past the range it does not", 0.5f, 100, {30.3f, 0, 40.4f}, false, {}},
      {"beyond the rim: pinned to it", 1, 300, {250, 0, 0}, true, centre + Vec2(200 - 14, -14)},
      {"beyond the rim on a slant: pinned along the line to the centre", 1, 600, {300, 0, 400}, true,
       centre + Vec2(120 - 14, -160 - 14)},
      {"touching the rim from inside counts as on it, centred at scale 2", 2, 200, {372, 0, 0}, true,
       centre + Vec2(186 - 14, -14)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RadarScreen screen;
    LoadBuiltScene(screen.engine, [&](Scene& s) {
      const Vec3 player{5, 1, -3};
      RadarSystem1& radar = AddRadar(Place(s, "Player", player), {"Coin"}, {kGem});
      radar.Scale = c.scale;
      radar.Distance = c.distance;
      Tagged(s, "Gem", "Coin", player + c.offset);
    });
    RunFrames(screen.engine, 1);
    const std::vector<GuiDrawCommand> gems = screen.DrawnOf(kGem);
    ASSERT_EQ(gems.size(), c.shown ? 1u : 0u);
    if (!c.shown) continue;
    ExpectNear(gems[0].corners[0], c.corner, 0.01f);
    EXPECT_NEAR(Side(gems[0]), 28, kPixelTolerance);
    EXPECT_EQ(screen.Drawn().front().texture, kGem) << "markers first, under the background";
  }
}

TEST(RadarSystem1, DrawsEachTagWithItsOwnPictureInTagOrder) {
  RadarScreen screen;
  LoadBuiltScene(screen.engine, [&](Scene& s) {
    AddRadar(Place(s, "Player", {0, 0, 0}), {"Respawn", "Coin", "Enemy"}, {kCheckpoint, kGem, kEnemy});
    Tagged(s, "Gem 1", "Coin", {10, 0, 0});
    Tagged(s, "Enemy", "Enemy", {0, 0, 10});
    Tagged(s, "Gem 2", "Coin", {-10, 0, 0});
    Tagged(s, "Checkpoint", "Respawn", {0, 0, -10});
    Tagged(s, "Crate", "Pickup", {5, 0, 5});
    Tagged(s, "Hidden gem", "Coin", {20, 0, 0}).SetActive(false);
  });
  RunFrames(screen.engine, 1);
  std::vector<std::pair<std::string, Vec2>> drawn;
  for (const GuiDrawCommand& d : screen.Drawn()) drawn.emplace_back(d.texture.path, Middle(d));
  const std::vector<std::pair<std::string, Vec2>> expected = {
      {kCheckpoint.path, {210, 220}}, {kGem.path, {220, 210}}, {kGem.path, {200, 210}},
      {kEnemy.path, {210, 200}},      {kBase.path, {210, 210}}, {kNeedle.path, {210, 210}},
  };
  ASSERT_EQ(drawn.size(), expected.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drawn[i].first, expected[i].first);
    ExpectNear(drawn[i].second, expected[i].second);
  }
}

TEST(RadarSystem1, ShowsOnlyTheTagsThatHaveAPicture) {
  struct Case {
    const char* name;
    std::vector<std::string> tags;
    std::vector<TextureRef> pictures;
    std::vector<std::string> drawn;  // textures, in order
  };
  const std::vector<Case> cases = {
      {"more tags than pictures", {"Coin", "Enemy"}, {kGem}, {kGem.path, kBase.path, kNeedle.path}},
      {"more pictures than tags", {"Enemy"}, {kEnemy, kGem}, {kEnemy.path, kBase.path, kNeedle.path}},
      {"no pictures", {"Coin"}, {}, {kBase.path, kNeedle.path}},
      {"no tags", {}, {kGem}, {kBase.path, kNeedle.path}},
      {"a tag no object has", {"Water"}, {kGem}, {kBase.path, kNeedle.path}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RadarScreen screen;
    LoadBuiltScene(screen.engine, [&](Scene& s) {
      AddRadar(Place(s, "Player", {0, 0, 0}), c.tags, c.pictures);
      Tagged(s, "Gem", "Coin", {10, 0, 0});
      Tagged(s, "Enemy", "Enemy", {0, 0, 10});
    });
    RunFrames(screen.engine, 1);
    std::vector<std::string> drawn;
    for (const GuiDrawCommand& d : screen.Drawn()) drawn.push_back(d.texture.path);
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST(RadarSystem1, LooksTheObjectsUpAfreshOnEveryPass) {
  RadarScreen screen;
  RadarSystem1* radar = nullptr;
  SceneObject* first = nullptr;
  LoadBuiltScene(screen.engine, [&](Scene& s) {
    radar = &AddRadar(Place(s, "Player", {0, 0, 0}), {"Coin", "Enemy"}, {kGem, kEnemy});
    first = &Tagged(s, "Gem 1", "Coin", {10, 0, 0});
    Tagged(s, "Enemy", "Enemy", {0, 0, 10});
  });
  RunFrames(screen.engine, 1);
  ASSERT_EQ(radar->enemies.size(), 2u);
  EXPECT_EQ(radar->enemies[0].Get(), first);
  EXPECT_EQ(radar->enemies[1]->name, "Enemy");

  Tagged(screen.engine.CurrentScene(), "Gem 2", "Coin", {-10, 0, 0});
  first->transform.SetPosition({0, 0, -10});
  RunFrames(screen.engine, 1);
  const std::vector<GuiDrawCommand> gems = screen.DrawnOf(kGem);
  ASSERT_EQ(gems.size(), 2u);
  ExpectNear(Middle(gems[0]), {210, 220});
  ExpectNear(Middle(gems[1]), {200, 210});
  EXPECT_EQ(radar->enemies.size(), 2u) << "the list from before the first frame stays as it was";
}

TEST(RadarSystem1, CentresOnThePlayerItIsGivenOrElseOnItsOwnObject) {
  struct Case {
    const char* name;
    bool givenPlayer;
    bool playerGone;
    int markers;
    Vec2 gem;  // middle of its marker
  };
  const Case cases[] = {
      {"its own object", false, false, 1, {210 + 10, 210}},
      {"the player it is given", true, false, 1, {210 + 30, 210}},
      {"the player it was given is gone: no markers", true, true, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RadarScreen screen;
    SceneObject* player = nullptr;
    LoadBuiltScene(screen.engine, [&](Scene& s) {
      RadarSystem1& radar = AddRadar(Place(s, "Radar", {0, 0, 0}), {"Coin"}, {kGem});
      player = &Place(s, "Player", {-20, 0, 0});
      if (c.givenPlayer) radar.Player = Handle<SceneObject>(player);
      Tagged(s, "Gem", "Coin", {10, 0, 0});
    });
    if (c.playerGone) {
      screen.engine.CurrentScene().Destroy(*player);
      RunFrames(screen.engine, 1);
    }
    RunFrames(screen.engine, 1);
    const std::vector<GuiDrawCommand> gems = screen.DrawnOf(kGem);
    ASSERT_EQ(int(gems.size()), c.markers);
    if (c.markers) ExpectNear(Middle(gems[0]), c.gem);
    EXPECT_EQ(screen.DrawnOf(kNeedle).size(), 1u);
  }
}

TEST(RadarSystem1, StaysNorthUpOrTurnsWithTheHeadingOfItsOwnObject) {
  // A gem 50 m east of the player. The radar's own object faces `yaw` (a turn about +y takes
  // north towards east); with the map turning, the way it faces is up on screen.
  const Vec2 centre{210, 210};
  struct Case {
    const char* name;
    bool mapRotation;
    float yaw;
    bool onCamera;  // the radar on another object than the player, facing `yaw`; the player faces 0
    Vec2 gem;       // middle of its marker
    float mapTurn;  // of the marker and the background, clockwise degrees
    float needleTurn;
  };
  const Case cases[] = {
      {"north-up, facing north", false, 0, false, centre + Vec2(50, 0), 0, 0},
      {"north-up, facing east: the needle turns right", false, 90, false, centre + Vec2(50, 0), 0, 90},
      {"north-up, facing 30 degrees", false, 30, false, centre + Vec2(50, 0), 0, 30},
      {"turning, facing east: east is up, the needle upright", true, 90, false, centre + Vec2(0, -50), -90, 0},
      {"turning, facing south: east is on the left", true, 180, false, centre + Vec2(-50, 0), 180, 0},
      {"turning, facing 300 degrees", true, 300, false,
       centre + 50.0f * Vec2(std::cos(glm::radians(60.0f)), std::sin(glm::radians(60.0f))), 60, 0},
      {"on a camera: it turns with the camera, not the player", true, 90, true, centre + Vec2(0, -50), -90, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RadarScreen screen;
    LoadBuiltScene(screen.engine, [&](Scene& s) {
      const Quat heading = AngleAxis(c.yaw, kWorldUp);
      SceneObject& player = Place(s, "Player", {0, 0, 0}, c.onCamera ? IdentityRotation() : heading);
      SceneObject& owner = c.onCamera ? Place(s, "Camera", {0, 5, -7}, heading) : player;
      RadarSystem1& radar = AddRadar(owner, {"Coin"}, {kGem});
      radar.Player = Handle<SceneObject>(&player);
      radar.MapRotation = c.mapRotation;
      Tagged(s, "Gem", "Coin", {50, 0, 0});
    });
    RunFrames(screen.engine, 1);
    ASSERT_EQ(screen.Drawn().size(), 3u);
    const GuiDrawCommand& gem = screen.Drawn()[0];
    const GuiDrawCommand& base = screen.Drawn()[1];
    const GuiDrawCommand& needle = screen.Drawn()[2];
    ExpectNear(Middle(gem), c.gem, 0.01f);
    ExpectTurn(gem, c.mapTurn);
    ExpectTurn(base, c.mapTurn);
    ExpectNear(Middle(base), centre, 0.01f);
    ExpectTurn(needle, c.needleTurn);
    ExpectNear(Middle(needle), centre, 0.01f);
  }
}

TEST(RadarSystem1, TintsEverythingWithItsColourAndOpacity) {
  RadarScreen screen;
  LoadBuiltScene(screen.engine, [&](Scene& s) {
    RadarSystem1& radar = AddRadar(Place(s, "Player", {0, 0, 0}), {"Coin"}, {kGem});
    radar.ColorMult = {1, 0.5f, 0.25f, 0.1f};
    radar.Alpha = 0.8f;
    Tagged(s, "Gem", "Coin", {10, 0, 0});
  });
  RunFrames(screen.engine, 1);
  ASSERT_EQ(screen.Drawn().size(), 3u);
  for (const GuiDrawCommand& d : screen.Drawn()) EXPECT_EQ(d.color, (Color{1, 0.5f, 0.25f, 0.8f})) << d.texture.path;
}

TEST(RadarSystem1, OneSwitchHidesAndShowsEveryRadar) {
  struct ShowAgain {
    ~ShowAgain() { RadarSystem1::Show = true; }
  } showAgain;
  RadarScreen screen;
  LoadBuiltScene(screen.engine, [&](Scene& s) {
    AddRadar(Place(s, "Player", {0, 0, 0}), {"Coin"}, {kGem});
    AddRadar(Place(s, "Camera", {0, 5, 0})).PositionAlignment = Alignment::RightTop;
    Tagged(s, "Gem", "Coin", {10, 0, 0});
  });
  RunFrames(screen.engine, 1);
  EXPECT_EQ(screen.Drawn().size(), 5u);
  RadarSystem1::Show = false;
  RunFrames(screen.engine, 2);
  EXPECT_TRUE(screen.Drawn().empty());
  RadarSystem1::Show = true;
  RunFrames(screen.engine, 1);
  EXPECT_EQ(screen.Drawn().size(), 5u);
}

TEST(RadarDemoScene, SitsBelowTheHudClearOfTheTouchControlsAndTheBannerAndLooksAhead) {
  // The level's screen layout, scaled with the screen height from 1080 pixels: the HUD is a
  // strip 140 high along the top, the touch controls 420 × 420 in the lower corners, the banner
  // 150 high along the bottom. The radar sits on the camera, centred on the player, so a gem
  // straight ahead of the camera (which looks along -z at the start) shows above the centre.
  for (Vec2 screenSize : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{2340, 1080}}) {
    SCOPED_TRACE(testing::Message() << screenSize.x << " x " << screenSize.y);
    std::unique_ptr<Engine> engine = ShippedScene("3D Demo Scene");
    ASSERT_NE(engine, nullptr);
    engine->AddSystem(std::make_unique<RenderSystem>(
        *engine, RenderSettings{.width = int(screenSize.x), .height = int(screenSize.y)}));
    UiSystem& ui = engine->AddSystem(std::make_unique<UiSystem>(
        *engine, UiSettings{.fontPath = GameFontPath()}));
    // The level puts the player on one of its spawn points; the camera glides in behind him
    // within a second and a half.
    RunFrames(*engine, 90);
    Scene& level = engine->CurrentScene();
    const SceneObject* player = level.FindObject("Player");
    ASSERT_NE(player, nullptr);
    constexpr float kAhead = 4;  // metres, within the rim
    Tagged(level, "Test gem", "Coin", player->transform.Position() + Vec3(0, 0, -kAhead));
    RunFrames(*engine, 1);

    const float scale = screenSize.y / 1080;
    const float top = 140 * scale, bottom = screenSize.y - 420 * scale;
    const std::vector<GuiDrawCommand>& drawn = ui.Gui().DrawnThisFrame();
    ASSERT_GE(drawn.size(), 3u) << "the backdrop, the face and the needle at least";
    for (const GuiDrawCommand& d : drawn) {
      for (Vec2 corner : d.corners) {
        EXPECT_GE(corner.y, top) << d.texture.path;
        EXPECT_LE(corner.y, bottom) << d.texture.path;
        EXPECT_GE(corner.x, 0) << d.texture.path;
        EXPECT_LE(corner.x, screenSize.x) << d.texture.path;
      }
    }
    // The backdrop first, the needle last, both over the same square.
    EXPECT_EQ(drawn.front().texture, (TextureRef{"textures/level_objects/radar-backdrop.png"}));
    EXPECT_EQ(drawn.back().texture, kNeedle);
    const Vec2 centre = Middle(drawn.back());
    ExpectNear(Middle(drawn.front()), centre, 0.01f);
    const RadarSystem1* radar = level.FindObject("Radar")->GetComponent<RadarSystem1>();
    const Vec2 ahead = centre - Vec2(0, kAhead / radar->Scale);
    bool seen = false;
    for (const GuiDrawCommand& d : drawn) seen = seen || (d.texture == kGem && glm::distance(Middle(d), ahead) < 1.5f);
    EXPECT_TRUE(seen) << "no gem marker near (" << ahead.x << ", " << ahead.y << ")";
  }
}

}  // namespace
}  // namespace ct::test
