// Loading puts a file's values into objects and fields; saving a loaded scene and loading it
// again gives the same scene and the same text.

#include <gtest/gtest.h>

#include "engine/assets/FileSceneCatalog.h"
#include "engine/assets/SceneGenerator.h"
#include "engine/assets/SceneWriter.h"
#include "support/AssetTestComponents.h"
#include "support/AssetTestFiles.h"
#include "support/SceneDump.h"

namespace ct::test {
namespace {

// The path starts from CUBETOWN_SOURCE_DIR, which the build supplies, so the fixtures are found
// whatever folder the tests run in.
const std::filesystem::path kFixtures = std::filesystem::path(CUBETOWN_SOURCE_DIR) / "tests/fixtures/assets";
constexpr float kTolerance = 1e-5f;

// The catalog is a local and is gone when this returns, so callers hold the scene through the
// returned LoadedScene alone. EXPECT is used because gtest's ASSERT macros work only in functions
// that return void.
LoadedScene LoadFixture(Engine& engine, std::string_view name) {
  auto catalog = FileSceneCatalog::Open(kFixtures);
  EXPECT_TRUE(catalog.Ok()) << catalog.Message();
  auto loaded = catalog.Value()->Load(engine, name);
  EXPECT_TRUE(loaded.Ok()) << loaded.Message();
  return std::move(loaded.Value());
}

// Both comparisons at the end are needed. A field the writer drops would be missing from both
// saves, so their texts would still match, but the second scene would lack it and the dumps would
// differ. The first save is the baseline, not the input text, because the writer has its own
// layout and leaves defaults out.
TEST(SceneFileRoundTrip, SavingALoadedSceneAndLoadingItAgainChangesNothing) {
  RegisterAssetTestComponents();
  struct Case {
    const char* name;
    std::function<Result<LoadedScene>(Engine&, AssetLibrary&)> load;
  };
  const Case cases[] = {
      {"every kind of object, field, reference and template",
       [](Engine& e, AssetLibrary& library) {
         return library.LoadScene(e, "scenes/Workshop.json", "Workshop", 1);
       }},
      {"2,000 generated objects",
       [](Engine& e, AssetLibrary& library) {
         // Only the components are set, so the number of objects comes from the defaults of
         // GeneratedSceneSettings.
         GeneratedSceneSettings settings;
         settings.components = {Json::parse(R"({"AssetProbe": {"speed": 2.5, "target": "$group"}})"),
                                Json::parse(R"({"AssetMover": {"pace": 0.75}})")};
         return library.LoadSceneText(e, GenerateSceneText(settings), "scenes/Generated.json",
                                      "Generated");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new engine and library, so nothing loaded by one case reaches the next.
    // They are declared before the scenes and so are destroyed after them.
    Engine engine;
    AssetLibrary library(kFixtures);
    Result<LoadedScene> first = c.load(engine, library);
    ASSERT_TRUE(first.Ok()) << first.Message();
    // Passing the ids makes the writer reuse the names from the file. Without them it makes up its
    // own, as the next test shows.
    std::string firstSave = WriteSceneText(*first->scene, &first->ids);

    // The saved text goes in under the first scene's name, so the name cannot be what makes the
    // two scenes differ. The first scene stays alive beside the second, because both are dumped
    // below.
    Result<LoadedScene> second =
        library.LoadSceneText(engine, firstSave, "scenes/Saved.json", first->scene->Name());
    ASSERT_TRUE(second.Ok()) << second.Message();
    std::string secondSave = WriteSceneText(*second->scene, &second->ids);

    EXPECT_EQ(firstSave, secondSave);
    EXPECT_EQ(DumpScene(*first->scene), DumpScene(*second->scene));
  }
}

// The expected texts are compared byte for byte, so line breaks, indentation, key order and the
// final newline are part of what is checked. An object with only a name and an id stays on one
// line, while the second Twin, with more keys, is spread out. Room gets no id in either text
// because nothing refers to it.
TEST(SceneFileRoundTrip, SavedFilesLeaveDefaultsOutAndNameEveryReference) {
  RegisterAssetTestComponents();
  // Two objects share the path "Room/Twin", so the one referenced gets an id of its own; a
  // name holding '/' cannot be a path either.
  const std::string file = R"({"objects": [
    {"name": "Room", "components": [{"AssetProbe": {"target": "#second", "route": ["Room/Half/Way", "#kept"]}}],
     "children": [
       {"name": "Twin", "id": "kept"},
       {"name": "Twin", "id": "second", "tag": "Coin", "layer": 2, "active": false,
        "position": [0.1, 0, -3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       {"name": "Half/Way", "id": "half"}
     ]}
  ]})";
  Engine engine;
  AssetLibrary library(kFixtures);
  Result<LoadedScene> loaded = library.LoadSceneText(engine, file, "scenes/Room.json", "Room");
  ASSERT_TRUE(loaded.Ok()) << loaded.Message();

  struct Case {
    const char* name;
    // Without the file's ids, names are numbered in the order the references are met, not the
    // order of the objects. Room's target comes first and becomes ref1, then route[0] gives ref2
    // and route[1] gives ref3, so the Twin listed first ends up as ref3.
    bool keepIds;
    std::string text;
  };
  const Case cases[] = {
      {"with the file's ids", true, R"({
  "objects": [
    {
      "name": "Room",
      "components": [{"AssetProbe": {"target": "#second", "route": ["#half", "#kept"]}}],
      "children": [
        {"name": "Twin", "id": "kept"},
        {
          "name": "Twin",
          "id": "second",
          "tag": "Coin",
          "layer": 2,
          "active": false,
          "position": [0.1, 0, -3],
          "rotation": [0, 90, 0],
          "scale": [2, 2, 2]
        },
        {"name": "Half/Way", "id": "half"}
      ]
    }
  ]
}
)"},
      {"without them", false, R"({
  "objects": [
    {
      "name": "Room",
      "components": [{"AssetProbe": {"target": "#ref1", "route": ["#ref2", "#ref3"]}}],
      "children": [
        {"name": "Twin", "id": "ref3"},
        {
          "name": "Twin",
          "id": "ref1",
          "tag": "Coin",
          "layer": 2,
          "active": false,
          "position": [0.1, 0, -3],
          "rotation": [0, 90, 0],
          "scale": [2, 2, 2]
        },
        {"name": "Half/Way", "id": "ref2"}
      ]
    }
  ]
}
)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A null id table is how the writer is told to make up its own ids. The same loaded scene
    // serves both cases.
    EXPECT_EQ(WriteSceneText(*loaded->scene, c.keepIds ? &loaded->ids : nullptr), c.text);
  }
}

TEST(SceneFileRoundTrip, LoadingSetsEveryKeyAndField) {
  RegisterAssetTestComponents();
  Engine engine;
  // `loaded` owns the scene, so it has to outlive `s` and the object pointers taken from it below.
  LoadedScene loaded = LoadFixture(engine, "Workshop");
  const Scene& s = *loaded.scene;
  SceneObject* player = s.FindByPath("Player");
  SceneObject* crate = s.FindByPath("Level/Crate");
  SceneObject* lamp = s.FindByPath("Level/Lamp");
  ASSERT_TRUE(player && crate && lamp);
  AssetProbe* probe = player->GetComponent<AssetProbe>();
  ASSERT_NE(probe, nullptr);
  // Two children share the name Twin, so a path cannot tell them apart. The check on route[1]
  // therefore picks one by its place among Level's children, where index 4 is the fifth child.
  const auto& twins = s.FindByPath("Level")->Children();

  EXPECT_EQ(s.Name(), "Workshop");
  EXPECT_EQ(s.BuildIndex(), 1);
  EXPECT_FALSE(s.IsLive());
  EXPECT_EQ(player->tag, "Player");
  EXPECT_EQ(s.FindByPath("Level/Floor")->layer, 8);
  EXPECT_EQ(s.FindByPath("Level/Floor")->transform.LocalScale(), Vec3(20, 1, 20));
  EXPECT_LT(glm::distance(crate->transform.Position(), Vec3(2, 0.5f, 1)), kTolerance);
  // Angles worked out from a stored rotation pick up rounding, hence the wider tolerance of 1e-3.
  // The distance compares plain numbers, so a reading of -45 would fail against 315 although both
  // are the same turn.
  Vec3 euler = crate->transform.LocalEulerAngles();
  EXPECT_LT(glm::distance(euler, Vec3(10, 33.3f, 315)), 1e-3f) << "degrees, z then x then y";
  EXPECT_FALSE(lamp->ActiveSelf());
  EXPECT_FALSE(lamp->GetComponent<AssetProbe>()->enabled);
  EXPECT_TRUE(lamp->GetComponent<AssetProbe>()->flag);

  EXPECT_EQ(probe->speed, 6.5f);
  EXPECT_EQ(probe->count, -2);
  EXPECT_EQ(probe->label, "hero \"one\"");
  // Compared exactly: each decimal in the file must become the same float as the literal here.
  EXPECT_EQ(probe->offset, Vec3(0.1f, 0.2f, 0.3f));
  // The rotation is checked by the direction it gives, because a quaternion and its negative are
  // the same rotation but differ in their numbers.
  EXPECT_LT(glm::distance(probe->turn * kWorldForward, Vec3(std::sqrt(0.5f), 0, std::sqrt(0.5f))),
            kTolerance);
  // The parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(probe->tint, (Color{1, 0.5f, 0.25f, 0.8f}));
  EXPECT_EQ(probe->target.Get(), crate) << "by id";
  EXPECT_EQ(probe->partner.Get(), probe) << "a component by its object's path";
  ASSERT_EQ(probe->route.size(), 4u);
  EXPECT_EQ(probe->route[0].Get(), s.FindByPath("Level/Floor"));
  EXPECT_EQ(probe->route[1].Get(), twins[4].get()) << "the first Twin, by id";
  EXPECT_EQ(probe->route[2].Get()->name, "Half/Way");
  // A null entry keeps its slot: the route still has four elements, and the last one is empty.
  EXPECT_FALSE(probe->route[3]) << "null";
  EXPECT_EQ(probe->spawn.path, "templates/Platform.json");
  EXPECT_FALSE(probe->created) << "a scene being loaded runs nothing";
}

TEST(SceneFileRoundTrip, RequiredCompanionsListedInTheFileAreNotAddedTwice) {
  RegisterAssetTestComponents();
  Engine engine;
  LoadedScene loaded = LoadFixture(engine, "Workshop");
  struct Case {
    const char* object;
    float mass;
  };
  const Case cases[] = {
      {"Level/Crate", 4.25f},  // companion listed before the component that requires it
      {"Level/Lift", 7},       // and after it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    SceneObject* o = loaded.scene->FindByPath(c.object);
    ASSERT_NE(o, nullptr);
    // Asking for the whole list shows a second body, which a single GetComponent call would hide.
    // The mass then proves that the one body is the file's own, with its values, and not one added
    // with defaults.
    std::vector<AssetBody*> bodies = o->GetComponents<AssetBody>();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->mass, c.mass);
    EXPECT_NE(o->GetComponent<AssetMover>(), nullptr);
  }
}

}  // namespace
}  // namespace ct::test
