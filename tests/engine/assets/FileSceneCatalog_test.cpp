// The file catalog in an engine: loads by name and by build index, failed loads that change
// nothing, paths kept inside assets/, and the check of every asset file.

#include <gtest/gtest.h>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/CheckAssets.h"
#include "engine/assets/FileSceneCatalog.h"
#include "engine/core/Log.h"
#include "engine/render/Render.h"
#include "support/AssetTestComponents.h"
#include "support/AssetTestFiles.h"
#include "support/EngineFixture.h"
#include "support/Tracer.h"

namespace ct::test {
namespace {

namespace fs = std::filesystem;

// The build list gives the indices: Menu 0, Level 1, Broken 2. Every object carries a Tracer, so a
// scene that comes to life or is torn down leaves lines in the trace. Broken fails on its second
// object because a label has to be a string, and its first object is there to catch a loader that
// brings objects to life before the whole file has been read.
const AssetFiles kGame = {
    {"scenes/build.json", R"({"scenes": ["Menu", "Level", "Broken"]})"},
    {"scenes/Menu.json", R"({"objects": [{"name": "MenuRoot", "components": [{"Tracer": {}}],
      "children": [{"name": "Button", "components": [{"Tracer": {}}]}]}]})"},
    {"scenes/Level.json", R"({"objects": [{"name": "LevelRoot", "components": [{"Tracer": {}}]}]})"},
    // Whole objects with components come before the fault at the end.
    {"scenes/Broken.json", R"({"objects": [{"name": "Early", "components": [{"Tracer": {}}]},
      {"name": "Late", "components": [{"Tracer": {"label": 5}}]}]})"},
};

// Builds an engine that loads its scenes from the folder. The caller keeps the folder and should
// declare it before the engine, as the tests here do, so that it is destroyed after it.
std::unique_ptr<Engine> MakeEngine(const AssetFolder& folder) {
  // The files name component types as text, so the types have to be registered before a scene is
  // built.
  RegisterAssetTestComponents();
  ComponentRegistry::Global().Register<Tracer>();
  auto engine = std::make_unique<Engine>();
  auto catalog = FileSceneCatalog::Open(folder.Assets());
  // ASSERT_TRUE returns without a value and would not compile in a function that returns an
  // engine, so this uses EXPECT_TRUE.
  EXPECT_TRUE(catalog.Ok()) << catalog.Message();
  engine->SetCatalog(std::move(catalog.Value()));
  return engine;
}

// A failed load can reach the caller in two ways: LoadSceneNow returns the error, while LoadScene
// only makes a request whose failure appears in the log when the frame carries it out. Both must
// leave Menu running.
TEST(FileSceneCatalog, AFailedLoadLeavesTheCurrentSceneAndItsObjectsAlone) {
  struct Case {
    const char* name;
    std::function<Result<void>(Engine&)> load;
    std::string error;
  };
  const Case cases[] = {
      {"at once", [](Engine& e) { return e.LoadSceneNow("Broken"); },
       "scenes/Broken.json: Late: Tracer.label: expected a string, got an integer"},
      {"at the end of the frame",
       [](Engine& e) -> Result<void> {
         // Only asks for the scene; the load happens inside Frame, after which there is no result
         // to hand back. Success here means that the case ran, and sends the test to the log
         // check.
         e.LoadScene("Broken");
         e.Frame(kFrame);
         return Success();
       },
       "scenes/Broken.json: Late: Tracer.label: expected a string, got an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetFolder folder(kGame);
    auto engine = MakeEngine(folder);
    ASSERT_TRUE(engine->LoadSceneNow("Menu").Ok());
    // Handles rather than plain pointers, because a handle can tell that its object is gone and
    // the checks after the load depend on that.
    Handle<SceneObject> root(engine->CurrentScene().FindByPath("MenuRoot"));
    Handle<SceneObject> button(engine->CurrentScene().FindByPath("MenuRoot/Button"));
    // Lets Menu start before the trace begins, so the trace holds only what happens around the
    // failed load.
    engine->Frame(kFrame);

    // The trace and the log are captured from here on and end with each case, so one case cannot
    // satisfy the checks of the next.
    Trace trace;
    TraceScope scope(trace);
    LogCapture log;
    Result<void> r = c.load(*engine);
    // Chooses the check by how the error was delivered: a returned message must match exactly, a
    // logged one only has to be contained in the log.
    if (!r.Ok()) {
      EXPECT_EQ(r.Message(), c.error);
    } else {
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    }
    EXPECT_EQ(engine->CurrentScene().Name(), "Menu");
    EXPECT_TRUE(root);
    EXPECT_TRUE(button);
    // Beyond being alive, the button must still hang under the same root.
    EXPECT_EQ(button->Parent(), root.Get());
    for (const std::string& line : trace) {
      // A removal line would mean that Menu was being torn down, and a line with "Early" that the
      // half-read scene had already run.
      EXPECT_EQ(line.find("OnRemove"), std::string::npos) << line;
      EXPECT_EQ(line.find("Early"), std::string::npos) << "the broken scene ran: " << line;
    }
  }
}

TEST(FileSceneCatalog, LoadsByNameAndByBuildIndex) {
  AssetFolder folder(kGame);
  auto engine = MakeEngine(folder);
  EXPECT_EQ(engine->Catalog()->BuildList(), (std::vector<std::string>{"Menu", "Level", "Broken"}));
  ASSERT_TRUE(engine->LoadSceneNow("Menu").Ok());
  struct Case {
    const char* name;
    std::function<void(Engine&)> request;
    std::string scene;
    int index;
    const char* object;
  };
  // The cases share one engine and build on each other: Menu is current, the first goes to Level
  // and the second back to Menu. Each request therefore really changes the scene; keep that in
  // mind when adding or reordering cases.
  const Case cases[] = {
      {"by index", [](Engine& e) { e.LoadScene(1); }, "Level", 1, "LevelRoot"},
      {"by name", [](Engine& e) { e.LoadScene("Menu"); }, "Menu", 0, "MenuRoot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.request(*engine);
    // The request takes effect during this frame, not in the call above.
    engine->Frame(kFrame);
    EXPECT_EQ(engine->CurrentScene().Name(), c.scene);
    // The index is the scene's place in the build list, also when it was asked for by name.
    EXPECT_EQ(engine->CurrentScene().BuildIndex(), c.index);
    ASSERT_NE(engine->CurrentScene().FindByPath(c.object), nullptr);
    EXPECT_TRUE(engine->CurrentScene().IsLive());
  }
}

TEST(AssetPaths, PathsMustStayInsideTheAssetsFolder) {
  AssetFolder folder(AssetFiles{{"templates/Gem.json", "{}"}});
  fs::create_directories(folder.Outside() / "elsewhere");
  // A link that sits inside assets/ but points outside it. The path text alone looks harmless, so
  // only following the link on disk reveals where it leads.
  fs::create_directory_symlink(folder.Outside() / "elsewhere", folder.Assets() / "templates/link");
  // Made canonical because the resolved path is compared exactly, and the test folder itself may
  // be reached through a link.
  const fs::path gem = fs::weakly_canonical(folder.Assets() / "templates/Gem.json");
  struct Case {
    const char* path;
    std::string error;  // empty: resolves to the gem
  };
  // Dots are fine as long as the path ends up inside: the second case returns to templates/ and
  // names the same gem. "templates/../../outside.json" climbs one step to assets/ and a second
  // step out of it. A drive letter is refused on every platform, also where "C:" could be an
  // ordinary folder name. The file behind the link does not exist, yet the error is about leaving
  // assets/, not about a missing file.
  const Case cases[] = {
      {"templates/Gem.json", ""},
      {"templates/../templates/./Gem.json", ""},
      {"../outside.json", "path \"../outside.json\" leaves assets/"},
      {"templates/../../outside.json", "path \"templates/../../outside.json\" leaves assets/"},
      {"templates/link/x.json", "path \"templates/link/x.json\" leaves assets/"},
      {"/etc/hosts", "path \"/etc/hosts\" must be relative to assets/"},
      {"C:/game/x.json", "path \"C:/game/x.json\" must be relative to assets/"},
      {"", "path is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Result<fs::path> r = ResolveAssetPath(folder.Assets(), c.path);
    if (c.error.empty()) {
      ASSERT_TRUE(r.Ok()) << r.Message();
      EXPECT_EQ(r.Value(), gem);
    } else {
      ASSERT_FALSE(r.Ok());
      EXPECT_EQ(r.Message(), c.error);
    }
  }
}

TEST(CheckAllAssets, ReportsTheFirstErrorOfEveryBrokenFile) {
  RegisterAssetTestComponents();
  // Three different faults: Typo has two bad objects, Gone is listed but has no file, and Cracked
  // stops in the middle of an object. No scene uses Cracked, so templates must be searched for in
  // the folder and its subfolders, not only reached through scenes.
  AssetFolder folder({
      {"scenes/build.json", R"({"scenes": ["Good", "Typo", "Gone"]})"},
      {"scenes/Good.json", R"({"objects": [{"template": "templates/Fine.json"}]})"},
      {"scenes/Typo.json", R"({"objects": [{"name": "A", "components": [{"AssetProbe": {"sped": 1}}]},
        {"name": "B", "components": [{"Nope": {}}]}]})"},
      {"templates/Fine.json", R"({"name": "Fine"})"},
      {"templates/props/Cracked.json", R"({"name": "Cracked",)"},
  });
  std::vector<std::string> errors;
  Result<void> r = CheckAllAssets(folder.Assets(), errors);
  ASSERT_FALSE(r.Ok());
  // Counts broken files: Typo, Gone and Cracked make 3, and the unknown component "Nope" in Typo
  // is not reported.
  EXPECT_EQ(r.Message(), "3 asset files failed the check in " + folder.Assets().string());
  // Scenes come first in build order, then templates. The text of Cracked is 19 characters long,
  // so its end is reported at column 20.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "scenes/Typo.json: A: AssetProbe: unknown field \"sped\"",
                        "scenes/Gone.json: file not found",
                        "templates/props/Cracked.json: malformed JSON at line 1, column 20: "
                        "syntax error while parsing object key - unexpected end of input; "
                        "expected string literal",
                    }));
}

TEST(CheckAllAssets, RefusesTemplatesThatCanCopyThemselvesWithoutEnd) {
  RegisterAssetTestComponents();
  // Writes a template whose single component names another template to copy in its spawn field.
  // That is a link followed while the game runs, unlike a child template, which is part of the
  // file's own content.
  auto spawns = [](const std::string& name, const std::string& spawn) {
    return R"({"name": ")" + name + R"(", "components": [{"AssetProbe": {"spawn": ")" + spawn +
           R"("}}]})";
  };
  AssetFolder folder({
      {"scenes/build.json", R"({"scenes": ["Field"]})"},
      {"scenes/Field.json", R"({"objects": [{"template": "templates/Crate.json"}]})"},
      // Fine: a crate that drops debris, debris that drops nothing.
      {"templates/Crate.json", spawns("Crate", "templates/Debris.json")},
      {"templates/Debris.json", R"({"name": "Debris"})"},
      // Itself, directly.
      {"templates/Splitter.json", spawns("Splitter", "templates/Splitter.json")},
      // Each other.
      {"templates/Ping.json", spawns("Ping", "templates/Pong.json")},
      {"templates/Pong.json", spawns("Pong", "templates/Ping.json")},
      // Through a template it contains.
      {"templates/Nest.json", R"({"name": "Nest", "children": [{"template": "templates/Egg.json"}]})"},
      {"templates/Egg.json", spawns("Egg", "templates/Nest.json")},
  });
  std::vector<std::string> errors;
  Result<void> r = CheckAllAssets(folder.Assets(), errors);
  ASSERT_FALSE(r.Ok());
  // The shared tail of the messages about endless copying, kept apart so the chains below stay
  // readable.
  const std::string rule =
      ": a field that copies a template must not lead back to the template it is in";
  // One entry per loop rather than per member: Ping and Pong are reported once, under Ping. Crate
  // and Debris are missing because their chain ends. Egg has two entries, as the nest it names
  // fails to load and the loop is also found by following the links. The entries stand in path
  // order.
  EXPECT_EQ(errors,
            (std::vector<std::string>{
                // Loaded first, the egg finds the nest it names holding an egg being loaded.
                "templates/Egg.json: Egg: AssetProbe.spawn: templates/Nest.json: Nest: children "
                "entry 0: template \"templates/Egg.json\" contains itself (templates/Egg.json -> "
                "templates/Nest.json -> templates/Egg.json)",
                "templates/Egg.json: the template can make copies of itself without end "
                "(templates/Egg.json -> templates/Nest.json -> templates/Egg.json)" + rule,
                "templates/Ping.json: the template can make copies of itself without end "
                "(templates/Ping.json -> templates/Pong.json -> templates/Ping.json)" + rule,
                "templates/Splitter.json: the template can make copies of itself without end "
                "(templates/Splitter.json -> templates/Splitter.json)" + rule,
            }));
}

TEST(CheckAllAssets, ReportsFacesDrawnOnTopOfEachOtherInScenesAndTemplates) {
  RegisterAssetTestComponents();
  // The blocks below use MeshRenderer, which has to be registered before their files can be read.
  RegisterRenderComponents(ComponentRegistry::Global());
  // Writes one box object. Position and scale are passed as JSON text and pasted in unchanged; the
  // position is the centre of the box, so it spans half its scale to either side.
  auto block = [](const char* name, const char* position, const char* scale) {
    return std::string(R"({"name": ")") + name + R"(", "position": )" + position +
           R"(, "scale": )" + scale + R"(, "components": [{"MeshRenderer": {"mesh": "box"}}]})";
  };
  // The road is centred at -0.5 and 1 high, so its top is at 0. The stone is centred at -0.1 and
  // 0.2 high, which puts its top at 0 too, with 0.5 by 4 = 2 m² shared. In the crate, Left covers
  // x -0.5 to 0.5 and Right 0 to 1, so they share a strip 0.5 wide around 0.25.
  AssetFolder folder({
      {"scenes/build.json", R"({"scenes": ["Street"]})"},
      {"scenes/Street.json", R"({"objects": [)" + block("Road", "[0, -0.5, 0]", "[8, 1, 20]") +
                                 R"(, {"template": "templates/Kerb.json", "position": [3, 0, 0]},
                                 {"template": "templates/Kerb.json", "name": "Far Kerb", "position": [-3, 0, 0]}]})"},
      // Sunk level with the road: its top shows through the road's top.
      {"templates/Kerb.json", R"({"name": "Kerb", "children": [)" +
                                  block("Stone", "[0, -0.1, 0]", "[0.5, 0.2, 4]") + "]}"},
      // Its own two halves run into each other.
      {"templates/Crate.json", R"({"name": "Crate", "children": [)" +
                                   block("Left", "[0, 0.5, 0]", "[1, 1, 1]") + ", " +
                                   block("Right", "[0.5, 0.5, 0]", "[1, 1, 1]") + "]}"},
      // A narrower block standing in a wider one: its sides are 5 cm in, fine.
      {"templates/Step.json", R"({"name": "Step", "children": [)" +
                                  block("Low", "[0, 0.5, 0]", "[1, 1, 1]") + ", " +
                                  block("High", "[0, 1.05, 0]", "[0.9, 1, 0.9]") + "]}"},
  });
  std::vector<std::string> errors;
  Result<void> r = CheckAllAssets(folder.Assets(), errors);
  ASSERT_FALSE(r.Ok());
  // Two files, however many problems each has.
  EXPECT_EQ(r.Message(), "2 asset files failed the check in " + folder.Assets().string());
  const std::string fix = "; move one at least 1 cm off the other's plane";
  // Each kerb instance gets its own entry under its own name, while Kerb.json has none, since the
  // stone is fine without the road. The crate's halves share several planes, yet the pair is
  // reported once.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "scenes/Street.json: Road and Kerb/Stone: faces lie on top of each other "
                        "(facing (0.00, 1.00, 0.00), 2.00 m² around (3.00, 0.00, 0.00))" + fix,
                        "scenes/Street.json: Road and Far Kerb/Stone: faces lie on top of each "
                        "other (facing (0.00, 1.00, 0.00), 2.00 m² around (-3.00, 0.00, 0.00))" + fix,
                        "templates/Crate.json: Crate/Left and Crate/Right: faces lie on top of "
                        "each other (facing (0.00, -1.00, 0.00), 0.50 m² around (0.25, 0.00, "
                        "0.00))" + fix,
                    }));
}

TEST(CheckAllAssets, PassesSoundFiles) {
  RegisterAssetTestComponents();
  std::vector<std::string> errors;
  // Uses real files from the source tree instead of a folder written by the test, so a change to
  // those fixtures can break it.
  Result<void> r = CheckAllAssets(fs::path(CUBETOWN_SOURCE_DIR) / "tests/fixtures/assets", errors);
  EXPECT_TRUE(r.Ok()) << (r.Ok() ? "" : r.Message());
  EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST(AssetPaths, TheDefaultAssetsFolderIsTheSourceTreesWhenRunFromTheBuild) {
  auto found = FindAssetsDir();
  ASSERT_TRUE(found.Ok()) << found.Message();
  // Both sides are made canonical, since the search may spell the same folder differently.
  EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(fs::path(CUBETOWN_SOURCE_DIR) / "assets"));
}

TEST(AssetPaths, AnInstalledGameLooksBesideItsBinFolderFirst) {
  // Looks only at the list of places to search, so nothing has to be installed for this test.
  const std::vector<fs::path> candidates = AssetsDirCandidates();
  ASSERT_FALSE(candidates.empty());
  const fs::path binary = fs::path(CUBETOWN_BINARY).parent_path();
  EXPECT_EQ(candidates.front().filename(), "assets");
  // From <prefix>/bin/<binary> the first place to look is <prefix>/share/cubetown/assets. The path
  // is tidied as text, which works for folders that do not exist.
  EXPECT_EQ(candidates.front().parent_path(), (binary.parent_path() / "share" / "cubetown").lexically_normal());
}

// The four folders fail in growing steps: missing is not there, empty has nothing in it, stale has
// a scenes/ folder but no build list, and only good has the file.
TEST(AssetPaths, TheFirstFolderHoldingABuildListWinsAndAMissNamesEveryFolderTried) {
  AssetFolder folder(AssetFiles{{"scenes/build.json", "{}"}});
  const fs::path good = folder.Assets();
  const fs::path empty = folder.Outside() / "empty";
  const fs::path stale = folder.Outside() / "stale";
  const fs::path missing = folder.Outside() / "missing";
  fs::create_directories(empty);
  fs::create_directories(stale / "scenes");

  // The good folder comes last, so each of the others must be passed over. Accepting any existing
  // folder would stop at empty, and accepting any scenes/ folder would stop at stale.
  auto found = FindAssetsDir({missing, empty, stale, good});
  ASSERT_TRUE(found.Ok()) << found.Message();
  EXPECT_EQ(*found, good);

  auto none = FindAssetsDir({missing, stale});
  ASSERT_FALSE(none.Ok());
  // The message has to help someone with a misplaced install, so it must name each folder tried as
  // well as the file that was looked for.
  EXPECT_NE(none.Message().find(missing.string()), std::string::npos) << none.Message();
  EXPECT_NE(none.Message().find(stale.string()), std::string::npos) << none.Message();
  EXPECT_NE(none.Message().find("scenes/build.json"), std::string::npos) << none.Message();
}

}  // namespace
}  // namespace ct::test
