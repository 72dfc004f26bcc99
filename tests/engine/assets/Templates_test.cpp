// Templates placed in files and copied at run time, and copies of live objects: references
// inside a copy point at the copy, references outside it stay.

#include <gtest/gtest.h>

#include "engine/assets/FileSceneCatalog.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "support/AssetTestComponents.h"
#include "support/AssetTestFiles.h"

namespace ct::test {
namespace {

// The unnamed namespace gives this constant internal linkage, so other test files can use the same
// name without a clash.
const std::filesystem::path kFixtures = std::filesystem::path(CUBETOWN_SOURCE_DIR) / "tests/fixtures/assets";
constexpr float kTolerance = 1e-5f;

/// An engine playing the fixture scene "Workshop" from the fixture files.
std::unique_ptr<Engine> PlayWorkshop() {
  // The component types are registered first, since the scene's files name them. The catalog has
  // to be in the engine before LoadSceneNow, which looks the scene up by name.
  RegisterAssetTestComponents();
  auto engine = std::make_unique<Engine>();
  auto catalog = FileSceneCatalog::Open(kFixtures);
  EXPECT_TRUE(catalog.Ok()) << catalog.Message();
  // The engine takes over the catalog, so tests can still copy templates from these files after
  // this function has returned.
  engine->SetCatalog(std::move(catalog.Value()));
  auto r = engine->LoadSceneNow("Workshop");
  EXPECT_TRUE(r.Ok()) << r.Message();
  return engine;
}

// The path is looked up again on each call, so a renamed object is found under its new name at
// once. A path that finds nothing is reported with its text.
SceneObject& At(const Scene& s, std::string_view path) {
  SceneObject* o = s.FindByPath(path);
  EXPECT_NE(o, nullptr) << path;
  return *o;
}

TEST(Templates, EachInstanceInAFileGetsItsOwnObjectsAndItsOverrides) {
  auto engine = PlayWorkshop();
  const Scene& s = engine->CurrentScene();
  // Both sides are functions, so the lookups run inside the loop under SCOPED_TRACE, and a path
  // that fails to resolve is reported with the name of its case.
  struct Case {
    const char* name;
    std::function<SceneObject*()> actual;
    std::function<SceneObject*()> expected;
  };
  auto probe = [&](std::string_view path) { return At(s, path).GetComponent<AssetProbe>(); };
  const Case cases[] = {
      {"route of A, inside A", [&] { return probe("PlatformA")->route[1].Get(); },
       [&] { return &At(s, "PlatformA/Stop2"); }},
      {"route of B, inside B, renamed by an override", [&] { return probe("PlatformB")->route[1].Get(); },
       [&] { return &At(s, "PlatformB/Far"); }},
      {"a nested template's reference, inside its own copy",
       [&] { return probe("PlatformA/Prize")->target.Get(); },
       [&] { return &At(s, "PlatformA/Prize/Shine"); }},
      {"a nested template's component reference", [&] { return &probe("PlatformB/Prize")->partner->Object(); },
       [&] { return &At(s, "PlatformB/Prize"); }},
      {"an override naming a scene object by path", [&] { return probe("PlatformB")->target.Get(); },
       [&] { return &At(s, "Player"); }},
      {"an override naming a scene object by id", [&] { return probe("PlatformB/Prize")->target.Get(); },
       [&] { return &At(s, "Level/Crate"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual(), c.expected());
  }
  // PlatformA acts as the control for PlatformB. If overrides were written into the shared
  // template and not into the instance, A would show B's pace, count or inactive Prize.
  EXPECT_EQ(At(s, "PlatformA").GetComponent<AssetMover>()->pace, 3.0f) << "the template's value";
  EXPECT_EQ(At(s, "PlatformB").GetComponent<AssetMover>()->pace, 1.25f) << "overridden";
  EXPECT_EQ(probe("PlatformB/Prize")->count, 9);
  EXPECT_EQ(probe("PlatformA/Prize")->count, 3);
  EXPECT_FALSE(At(s, "PlatformB/Prize").ActiveSelf());
  EXPECT_TRUE(At(s, "PlatformA/Prize").ActiveSelf());
  EXPECT_EQ(At(s, "PlatformB/Far").transform.LocalPosition(), Vec3(8, 0, 4));
  EXPECT_EQ(At(s, "PlatformB").tag, "MovingPlatform") << "the template's root keeps its tag";
  // This is a world position, so it includes the pose of the instance above Stop1, while the check
  // on Far reads a local position.
  EXPECT_LT(glm::distance(At(s, "PlatformB/Stop1").transform.Position(), Vec3(-5, 0, -4)), kTolerance)
      << "the instance's own pose";
  EXPECT_TRUE(probe("PlatformA/Prize")->created) << "a loaded scene's objects are created";
}

TEST(Templates, ACopyAtRunTimeIsCreatedAtOnceWithItsFieldsSet) {
  auto engine = PlayWorkshop();
  Scene& s = engine->CurrentScene();
  // The template is loaded once and copied twice, so the second case also shows that the first
  // copy left it unchanged.
  auto gem = LoadTemplate(*engine, TemplateRef{"templates/Gem.json"});
  ASSERT_TRUE(gem.Ok()) << gem.Message();
  SceneObject& holder = s.CreateObject("Holder");
  // The holder is moved and turned so that a pose wrongly taken as local shows up. The copy is
  // asked for at world height 1 under a parent at height 10, so its local height has to be -9.
  // Used as a local value, the 1 would put it at 11.
  holder.transform.SetPosition({0, 10, 0});
  holder.transform.SetRotation(EulerToRotation({0, 90, 0}));

  struct Case {
    const char* name;
    SceneObject* parent;
  };
  const Case cases[] = {{"at the root", nullptr}, {"under a turned parent", &holder}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 where{3, 1, 2};
    const Quat turn = EulerToRotation({0, 45, 0});
    SceneObject* copy = Instantiate(s, *gem.Value(), where, turn, c.parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), c.parent);
    EXPECT_EQ(copy->tag, "Coin");
    EXPECT_LT(glm::distance(copy->transform.Position(), where), kTolerance) << "world position";
    EXPECT_LT(glm::distance(copy->transform.Forward(), turn * kWorldForward), kTolerance);
    AssetProbe* probe = copy->GetComponent<AssetProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->created) << "creation ran before Instantiate returned";
    Transform* shine = copy->transform.Find("Shine");
    ASSERT_NE(shine, nullptr);
    // This reads what the probe noted while creation ran, not what the reference holds now.
    // Remapping the references after creation would pass a later check of target but fail here.
    EXPECT_EQ(probe->targetAtCreation, &shine->Object())
        << "the reference points into the copy before creation runs";
    // The probe's partner is itself, so the copy must point at its own probe and not at the
    // template's.
    EXPECT_EQ(probe->partner.Get(), probe);
  }
}

// Creation depends on the whole chain of parents, not just on the object's own flag. The copy is
// complete when Instantiate returns, but its creation is held back.
TEST(Templates, ACopyUnderAnInactiveParentWaitsForItToTurnOn) {
  auto engine = PlayWorkshop();
  Scene& s = engine->CurrentScene();
  SceneObject& off = s.CreateObject("Off");
  off.SetActive(false);
  SceneObject* copy = Instantiate(s, TemplateRef{"templates/Gem.json"}, {}, IdentityRotation(), &off);
  ASSERT_NE(copy, nullptr);
  AssetProbe* probe = copy->GetComponent<AssetProbe>();
  EXPECT_FALSE(probe->created);
  // No frame runs between this call and the check, so SetActive itself has to create the objects
  // that were waiting below it.
  off.SetActive(true);
  EXPECT_TRUE(probe->created);
}

TEST(Templates, ACopyOfALiveObjectRemapsOnlyReferencesInsideIt) {
  auto engine = PlayWorkshop();
  Scene& s = engine->CurrentScene();
  SceneObject& original = At(s, "PlatformB");
  AssetProbe* originalProbe = original.GetComponent<AssetProbe>();
  // Set on the live probe after loading, so a copy built again from the template file would miss
  // this value.
  originalProbe->speed = 42;  // a change made at run time is copied too

  SceneObject* copy = Instantiate(original, {0, 0, 30}, IdentityRotation());
  ASSERT_NE(copy, nullptr);
  // The rename gives the copy a path of its own, so the "PlatformC/..." lookups below cannot reach
  // the original. It must come before the first of them.
  copy->name = "PlatformC";
  AssetProbe* probe = copy->GetComponent<AssetProbe>();
  AssetProbe* prize = At(s, "PlatformC/Prize").GetComponent<AssetProbe>();
  struct Case {
    const char* name;
    SceneObject* actual;
    SceneObject* expected;
  };
  // Unlike the functions in the first test, these pointers are read once, when the array is built,
  // after the copy has been made and renamed.
  const Case cases[] = {
      {"route inside the copy", probe->route[0].Get(), &At(s, "PlatformC/Stop1")},
      {"renamed route stop inside the copy", probe->route[1].Get(), &At(s, "PlatformC/Far")},
      {"reference outside the copy stays", probe->target.Get(), &At(s, "Player")},
      {"nested reference inside the copy", &prize->partner->Object(), &At(s, "PlatformC/Prize")},
      {"nested reference outside the copy stays", prize->target.Get(), &At(s, "Level/Crate")},
      {"the original still points at its own", originalProbe->route[0].Get(), &At(s, "PlatformB/Stop1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
  EXPECT_EQ(probe->speed, 42.0f);
  EXPECT_EQ(copy->GetComponent<AssetMover>()->pace, 1.25f);
  // AssetBody is copied along with the other components, so adding AssetMover to the copy must not
  // bring in a second one.
  EXPECT_EQ(copy->GetComponents<AssetBody>().size(), 1u) << "the companion is not doubled";
  EXPECT_FALSE(At(s, "PlatformC/Prize").ActiveSelf()) << "an inactive child stays inactive";
  EXPECT_TRUE(probe->created);
  EXPECT_FALSE(prize->created) << "it is inside an inactive child";
}

// Once the copy hangs under the crate it is one of the crate's children. Copying children after
// attaching would pick up the copy itself, so the empty child list shows that only the children
// from before the call count.
TEST(Templates, ACopyPlacedUnderItsOriginalDoesNotCopyItself) {
  auto engine = PlayWorkshop();
  Scene& s = engine->CurrentScene();
  SceneObject& original = At(s, "Level/Crate");
  SceneObject* copy = Instantiate(original, {0, 5, 0}, IdentityRotation(), &original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), &original);
  EXPECT_TRUE(copy->Children().empty());
}

TEST(Templates, TemplateFieldsAreCopiedThroughTheEnginesFiles) {
  auto engine = PlayWorkshop();
  Scene& s = engine->CurrentScene();
  // The template to copy is named by a field of a loaded component, so this follows the path game
  // code takes: the file sets the field, and Instantiate loads what it names through the engine's
  // catalog.
  AssetProbe* player = At(s, "Player").GetComponent<AssetProbe>();
  SceneObject* platform = Instantiate(s, player->spawn, {1, 2, 3}, IdentityRotation());
  ASSERT_NE(platform, nullptr);
  EXPECT_EQ(platform->name, "Platform");
  AssetProbe* probe = platform->GetComponent<AssetProbe>();
  // The same template is already placed twice in this scene. Checking the parent of the route's
  // first stop shows that the route leads into this copy and not into PlatformA or PlatformB.
  EXPECT_EQ(probe->route[0]->Parent(), platform);
  EXPECT_EQ(probe->spawn.path, "templates/Gem.json");

  // This engine never gets a catalog, so a template path cannot be resolved. The call must return
  // null and log one clear error, and the capture has to exist before the call to catch it.
  Engine bare;
  LogCapture log;
  EXPECT_EQ(Instantiate(bare.CurrentScene(), TemplateRef{"templates/Gem.json"}, {}, IdentityRotation()),
            nullptr);
  EXPECT_TRUE(log.Contains(
      LogLevel::Error, "template \"templates/Gem.json\": the engine has no scene files to load it from"));
}

TEST(Templates, CopiesIntoARunningSceneStopAtTheLimitOfAFrame) {
  RegisterAssetTestComponents();
  AssetFolder folder({
      {"scenes/build.json", R"({"scenes": ["Field"]})"},
      {"scenes/Field.json", R"({"objects": [{"name": "Ground"}]})"},
      {"templates/Trio.json", R"({"name": "Trio", "children": [{"name": "A"}, {"name": "B"}]})"},
  });
  Engine engine;
  auto catalog = FileSceneCatalog::Open(folder.Assets());
  ASSERT_TRUE(catalog.Ok()) << catalog.Message();
  engine.SetCatalog(std::move(catalog.Value()));
  ASSERT_TRUE(engine.LoadSceneNow("Field").Ok());
  Scene& s = engine.CurrentScene();
  const TemplateRef trio{"templates/Trio.json"};
  // Trio is three objects, the root with A and B, and a template is copied whole or not at all, so
  // the division rounds down. With a limit of 1,000, for example, 333 copies would fit and make
  // 999 objects, and the 334th would be refused.
  const std::size_t fit = Scene::kMostCopiedObjectsPerFrame / 3;
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // A new capture for each frame lets the check below demand exactly one error line per frame.
    LogCapture log;
    std::size_t made = 0;
    // The loop goes 50 copies past the limit. The first refusal logs the error and the other 49
    // return null without a line of their own.
    for (std::size_t i = 0; i < fit + 50; ++i) {
      if (Instantiate(s, trio, {0, 0, 0}, IdentityRotation())) ++made;
    }
    EXPECT_EQ(made, fit);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{fmt::format(
                  "Not copying Trio (3 objects) or anything else this frame: copies already made "
                  "{} of the {} objects a frame may add to scene \"Field\"",
                  fit * 3, Scene::kMostCopiedObjectsPerFrame)});
    // The next frame has its own allowance.
    engine.Frame(1.0f / 60);
  }
}

// The spawn field keeps only the template's path, and loading does not follow it. If reading the
// field also loaded what it names, Splitter would load itself without end.
TEST(Templates, ATemplateMayNameItselfInAFieldToCopyItselfLater) {
  RegisterAssetTestComponents();
  AssetFolder folder({
      {"scenes/build.json", R"({"scenes": ["Field"]})"},
      {"scenes/Field.json", R"({"objects": [{"template": "templates/Splitter.json"}]})"},
      {"templates/Splitter.json",
       R"({"name": "Splitter", "components": [{"AssetProbe": {"spawn": "templates/Splitter.json"}}]})"},
  });
  Engine engine;
  auto catalog = FileSceneCatalog::Open(folder.Assets());
  ASSERT_TRUE(catalog.Ok()) << catalog.Message();
  engine.SetCatalog(std::move(catalog.Value()));
  auto loaded = engine.LoadSceneNow("Field");
  ASSERT_TRUE(loaded.Ok()) << loaded.Message();
  Scene& s = engine.CurrentScene();
  AssetProbe* splitter = At(s, "Splitter").GetComponent<AssetProbe>();
  SceneObject* half = Instantiate(s, splitter->spawn, {0, 2, 0}, IdentityRotation());
  ASSERT_NE(half, nullptr);
  // The copy names the same template as the object it came from, so it could be used to split
  // again in turn.
  EXPECT_EQ(half->GetComponent<AssetProbe>()->spawn, splitter->spawn);
}

}  // namespace
}  // namespace ct::test
