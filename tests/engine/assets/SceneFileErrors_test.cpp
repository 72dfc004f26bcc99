// Broken scene, template and build-list files: each stops the load with a message that names
// file, object path and field.

#include <gtest/gtest.h>

#include "engine/assets/FileSceneCatalog.h"
#include "support/AssetTestComponents.h"
#include "support/AssetTestFiles.h"

namespace ct::test {
namespace {

namespace fs = std::filesystem;

// A sound starting point that has no Level.json, so a case about scenes or templates brings its
// own. The gem's reference "Gem/Shine" starts at the template's own root, which shows that paths
// inside a template are resolved within it.
const AssetFiles kBase = {
    {"scenes/build.json", R"({"scenes": ["Level"]})"},
    {"templates/Gem.json", R"({"name": "Gem", "tag": "Coin",
      "components": [{"AssetProbe": {"target": "Gem/Shine"}}],
      "children": [{"name": "Shine"}]})"},
};

// One broken set of files and the full message it must produce.
struct Case {
  const char* name;
  AssetFiles files;  // added to kBase, replacing files of the same path
  std::string error;
};

// Writes the files, opens the catalog and builds the scene "Level", handing back the first error
// unchanged. Success therefore means that the files were accepted, which the table below treats as
// a failure of the test.
Result<void> LoadLevel(const AssetFiles& files) {
  AssetFiles all = kBase;
  // Assigning by path lets a case replace a base file, such as the build list, as well as add new
  // ones.
  for (const auto& [path, text] : files) all[path] = text;
  // Written so that the escaping paths have a real file to hit. Without it, a loader that wrongly
  // followed "../../outside.json" might fail with a plain missing file instead of loading it.
  AssetFolder folder(all);
  // A file just outside the assets folder, for the paths that try to reach it.
  std::ofstream(folder.Outside() / "outside.json") << R"({"name": "Outside"})";
  auto catalog = FileSceneCatalog::Open(folder.Assets());
  // Faults in the build list end here, before an engine exists. Faults in scenes and templates
  // come from Build further down, since opening the catalog does not read those files.
  if (!catalog) return catalog.GetError();
  Engine engine;
  // Calls the catalog directly, so the error comes back as a result and not through the engine's
  // log.
  auto scene = catalog.Value()->Build(engine, "Level");
  if (!scene) return scene.GetError();
  return Success();
}

// Wraps object entries into a whole scene file. The text it puts in front is 13 characters long
// and opens two levels of nesting, and the columns and the depth in the messages below include
// both.
std::string Level(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

TEST(SceneFileErrors, EachBrokenFileSaysWhereAndWhy) {
  // Needed before the first load: without AssetProbe and AssetBody in the registry, the cases
  // about fields would stop at an unknown component type.
  RegisterAssetTestComponents();
  // Columns point at the last character read: the second "name" key ends at column 22, and 1e400
  // ends at 13 + 35 = 48. For the depth limit, the wrapper opens 2 levels, so the 255th bracket is
  // level 257, at column 13 + 255 = 268. 1e400 does not fit a double and fails while parsing,
  // whereas 1e39 does fit one and is refused only by the float field. Layer 32 is the first value
  // past the range. A fault inside a template names the template's file first, then each user from
  // the inside out.
  const Case cases[] = {
      // The JSON itself.
      {"malformed JSON", {{"scenes/Level.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}"}},
       "scenes/Level.json: malformed JSON at line 2, column 16: syntax error while parsing "
       "object key - unexpected '}'; expected string literal"},
      {"a key twice", {{"scenes/Level.json", "{\"objects\": [\n  {\"name\": \"A\", \"name\": \"B\"}]}"}},
       "scenes/Level.json: malformed JSON at line 2, column 22: duplicate key \"name\""},
      {"a number too large for a double",
       {{"scenes/Level.json", Level(R"({"name": "A", "position": [0, 1e400, 0]})")}},
       "scenes/Level.json: malformed JSON at line 1, column 48: number 1e400 is out of range"},
      {"children nested too deep",
       {{"scenes/Level.json", Level(std::string(2000, '[') + std::string(2000, ']'))}},
       "scenes/Level.json: malformed JSON at line 1, column 268: arrays and objects nest deeper "
       "than 256 levels"},
      {"a key twice in a template",
       {{"templates/Twice.json", R"({"name": "Twice", "tag": "A", "tag": "B"})"},
        {"scenes/Level.json", Level(R"({"name": "T", "template": "templates/Twice.json"})")}},
       "templates/Twice.json: malformed JSON at line 1, column 35: duplicate key \"tag\" (used by "
       "scenes/Level.json: T)"},
      {"not an object", {{"scenes/Level.json", "[]"}},
       "scenes/Level.json: expected an object with \"objects\", got a list"},
      {"unknown top-level key", {{"scenes/Level.json", R"({"objects": [], "lights": 1})"}},
       "scenes/Level.json: unknown key \"lights\""},

      // Objects.
      {"unknown object key", {{"scenes/Level.json", Level(R"({"name": "A", "positon": [0, 0, 0]})")}},
       "scenes/Level.json: A: unknown key \"positon\""},
      {"missing name", {{"scenes/Level.json", Level(R"({"tag": "Coin"})")}},
       "scenes/Level.json: objects entry 0: missing \"name\""},
      {"missing name of a child",
       {{"scenes/Level.json", Level(R"({"name": "A", "children": [{"name": "B"}, {}]})")}},
       "scenes/Level.json: A: children entry 1: missing \"name\""},
      {"position of the wrong kind", {{"scenes/Level.json", Level(R"({"name": "A", "position": "up"})")}},
       "scenes/Level.json: A: position: expected a list of 3 numbers, got a string"},
      {"layer out of range", {{"scenes/Level.json", Level(R"({"name": "A", "layer": 32})")}},
       "scenes/Level.json: A: layer: 32 is outside 0..31"},
      {"zero scale", {{"scenes/Level.json", Level(R"({"name": "A", "scale": [1, 0, 1]})")}},
       "scenes/Level.json: A: scale: entry 1: 0 is outside 0.0001 to 10000 (either sign)"},
      {"absurd scale", {{"scenes/Level.json", Level(R"({"name": "A", "scale": [1e30, 1, 1]})")}},
       "scenes/Level.json: A: scale: entry 0: 1e+30 is outside 0.0001 to 10000 (either sign)"},
      {"huge scale", {{"scenes/Level.json", Level(R"({"name": "A", "scale": [2, 1, 3e5]})")}},
       "scenes/Level.json: A: scale: entry 2: 300000 is outside 0.0001 to 10000 (either sign)"},
      {"zero scale in an override",
       {{"scenes/Level.json", Level(R"({"name": "G", "template": "templates/Gem.json",
            "overrides": {"Shine": {"scale": [0, 0, 0]}}})")}},
       "scenes/Level.json: G/Shine: scale: entry 0: 0 is outside 0.0001 to 10000 (either sign)"},
      {"duplicate ids",
       {{"scenes/Level.json", Level(R"({"name": "A", "id": "x"}, {"name": "B", "id": "x"})")}},
       "scenes/Level.json: B: id: \"x\" is already the id of A"},

      // Components and fields.
      {"unknown component type",
       {{"scenes/Level.json", Level(R"({"name": "A", "components": [{"AssetProbeX": {}}]})")}},
       "scenes/Level.json: A: unknown component type \"AssetProbeX\""},
      {"component entry with two keys",
       {{"scenes/Level.json",
         Level(R"({"name": "A", "components": [{"AssetProbe": {}, "AssetBody": {}}]})")}},
       "scenes/Level.json: A: components entry 0: expected {\"Type\": {fields}}, got an object "
       "with 2 keys"},
      {"unknown field",
       {{"scenes/Level.json", Level(R"({"name": "A", "components": [{"AssetProbe": {"sped": 2}}]})")}},
       "scenes/Level.json: A: AssetProbe: unknown field \"sped\""},
      {"number too large for a float field",
       {{"scenes/Level.json", Level(R"({"name": "A", "components": [{"AssetProbe": {"speed": 1e39}}]})")}},
       "scenes/Level.json: A: AssetProbe.speed: 1e+39 is too large for a float"},
      {"field of the wrong type",
       {{"scenes/Level.json", Level(R"({"name": "A", "children": [{"name": "B",
            "components": [{"AssetProbe": {"speed": "fast"}}]}]})")}},
       "scenes/Level.json: A/B: AssetProbe.speed: expected a number, got a string"},

      // References.
      {"path to no object",
       {{"scenes/Level.json", Level(R"({"name": "A", "components": [{"AssetProbe": {"target": "A/Nope"}}]})")}},
       "scenes/Level.json: A: AssetProbe.target: no object \"A/Nope\""},
      {"id of no object",
       {{"scenes/Level.json", Level(R"({"name": "A", "components": [{"AssetProbe": {"target": "#nope"}}]})")}},
       "scenes/Level.json: A: AssetProbe.target: no object has the id \"nope\""},
      {"path naming two objects",
       {{"scenes/Level.json", Level(R"({"name": "A", "children": [{"name": "B"}, {"name": "B"}],
            "components": [{"AssetProbe": {"target": "A/B"}}]})")}},
       "scenes/Level.json: A: AssetProbe.target: \"A/B\" names more than one object: give the "
       "one you mean an \"id\" and write \"#id\""},
      {"component reference to an object without it",
       {{"scenes/Level.json", Level(R"({"name": "A", "components": [{"AssetProbe": {"partner": "B"}}]},
            {"name": "B"})")}},
       "scenes/Level.json: A: AssetProbe.partner: \"B\" has no AssetProbe"},
      {"reference of the wrong kind in a list",
       {{"scenes/Level.json", Level(R"({"name": "A", "components": [{"AssetProbe": {"route": ["A", 3]}}]})")}},
       "scenes/Level.json: A: AssetProbe.route: entry 1: expected a reference (a path, \"#id\" "
       "or null), got an integer"},
      {"template reaching outside itself",
       {{"templates/Reach.json", R"({"name": "Reach", "components": [{"AssetProbe": {"target": "A"}}]})"},
        {"scenes/Level.json", Level(R"({"name": "A"}, {"template": "templates/Reach.json"})")}},
       "templates/Reach.json: Reach: AssetProbe.target: no object \"A\" (used by "
       "scenes/Level.json: objects entry 1)"},

      // Templates.
      {"template path leaving assets/",
       {{"scenes/Level.json", Level(R"({"name": "Thing", "template": "../../outside.json"})")}},
       "scenes/Level.json: Thing: template path \"../../outside.json\" leaves assets/"},
      {"absolute template path",
       {{"scenes/Level.json", Level(R"({"name": "Thing", "template": "/etc/hosts"})")}},
       "scenes/Level.json: Thing: template path \"/etc/hosts\" must be relative to assets/"},
      {"empty template path",
       {{"scenes/Level.json", Level(R"({"name": "Thing", "template": ""})")}},
       "scenes/Level.json: Thing: template: expected a template path, got an empty string"},
      {"missing template",
       {{"scenes/Level.json", Level(R"({"name": "Thing", "template": "templates/Nope.json"})")}},
       "scenes/Level.json: Thing: template \"templates/Nope.json\" not found"},
      {"template that contains itself",
       {{"templates/Loop.json", R"({"name": "Loop", "children": [{"template": "templates/Loop.json"}]})"},
        {"scenes/Level.json", Level(R"({"name": "Thing", "template": "templates/Loop.json"})")}},
       "templates/Loop.json: Loop: children entry 0: template \"templates/Loop.json\" contains "
       "itself (templates/Loop.json -> templates/Loop.json) (used by scenes/Level.json: Thing)"},
      {"two templates that contain each other",
       {{"templates/Ping.json", R"({"name": "Ping", "children": [{"name": "P", "template": "templates/Pong.json"}]})"},
        {"templates/Pong.json", R"({"name": "Pong", "children": [{"name": "Q", "template": "templates/Ping.json"}]})"},
        {"scenes/Level.json", Level(R"({"name": "Thing", "template": "templates/Ping.json"})")}},
       "templates/Pong.json: Pong/Q: template \"templates/Ping.json\" contains itself "
       "(templates/Ping.json -> templates/Pong.json -> templates/Ping.json) (used by "
       "templates/Ping.json: Ping/P) (used by scenes/Level.json: Thing)"},
      {"error inside a template",
       {{"templates/Bad.json", R"({"name": "Bad", "components": [{"AssetProbe": {"x": 1}}]})"},
        {"scenes/Level.json", Level(R"({"name": "Thing", "template": "templates/Bad.json"})")}},
       "templates/Bad.json: Bad: AssetProbe: unknown field \"x\" (used by scenes/Level.json: Thing)"},
      {"instance with its own components",
       {{"scenes/Level.json", Level(R"({"name": "G", "template": "templates/Gem.json", "components": []})")}},
       "scenes/Level.json: G: unknown key \"components\": a template instance changes its "
       "objects through \"overrides\""},
      {"override of no object",
       {{"scenes/Level.json", Level(R"({"name": "G", "template": "templates/Gem.json",
            "overrides": {"Nope": {"tag": "X"}}})")}},
       "scenes/Level.json: G: overrides: no object \"Nope\" in the template"},
      {"override of a component the object lacks",
       {{"scenes/Level.json", Level(R"({"name": "G", "template": "templates/Gem.json",
            "overrides": {"Shine": {"AssetProbe": {"speed": 2}}}})")}},
       "scenes/Level.json: G/Shine: AssetProbe: the object has none to override"},
      {"override with a value of the wrong type",
       {{"scenes/Level.json", Level(R"({"name": "G", "template": "templates/Gem.json",
            "overrides": {"": {"AssetProbe": {"speed": true}}}})")}},
       "scenes/Level.json: G: AssetProbe.speed: expected a number, got a bool"},
      {"template field naming a missing template",
       {{"scenes/Level.json", Level(R"({"name": "A", "components": [{"AssetProbe": {"spawn": "templates/Nope.json"}}]})")}},
       "scenes/Level.json: A: AssetProbe.spawn: template \"templates/Nope.json\" not found"},
      {"template field leaving assets/",
       {{"scenes/Level.json", Level(R"({"name": "A", "components": [{"AssetProbe": {"spawn": "templates/../../outside.json"}}]})")}},
       "scenes/Level.json: A: AssetProbe.spawn: path \"templates/../../outside.json\" leaves assets/"},

      // The build list.
      {"scene listed twice", {{"scenes/build.json", R"({"scenes": ["Level", "Level"]})"}},
       "scenes/build.json: scene \"Level\" is listed twice"},
      {"scene name leaving assets/", {{"scenes/build.json", R"({"scenes": ["../../outside"]})"}},
       "scenes/build.json: scene \"../../outside\": path \"scenes/../../outside.json\" leaves assets/"},
      {"build list with a number too large", {{"scenes/build.json", R"({"scenes": [1e400]})"}},
       "scenes/build.json: malformed JSON at line 1, column 17: number 1e400 is out of range"},
      {"build list of the wrong shape", {{"scenes/build.json", R"(["Level"])"}},
       "scenes/build.json: expected {\"scenes\": [names in build order]}"},
  };
  // Each case writes its own folder and builds its own engine, so the cases do not depend on their
  // order.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<void> r = LoadLevel(c.files);
    // Stops the test at the first case that loads without an error, because there would be no
    // message to compare.
    ASSERT_FALSE(r.Ok());
    // Compares the whole text, so rewording a message in the loader means updating its entries in
    // the table. In return, a lost object path or a missing "used by" part is noticed.
    EXPECT_EQ(r.Message(), c.error);
  }
}

// When a template is reached through a link, the message gives the path the scene wrote, not the
// file the link leads to. Someone reading the error can then find that path in the scene.
TEST(SceneFileErrors, ALinkedTemplateIsNamedByItsOwnFile) {
  RegisterAssetTestComponents();
  // The fault is an unknown key in the real file, and the scene knows only the alias. The alias is
  // not in this list because it has to be a link, which is made next.
  AssetFolder folder({{"scenes/build.json", R"({"scenes": ["Level"]})"},
                      {"templates/real/Broken.json", R"({"name": "B", "colour": 1})"},
                      {"scenes/Level.json", Level(R"({"name": "T", "template": "templates/Alias.json"})")}});
  // A relative target is read from the folder that holds the link, so "real/Broken.json" means
  // templates/real/Broken.json. Both ends are inside assets/, so the link is followed and not
  // refused as leaving it.
  fs::create_symlink("real/Broken.json", folder.Assets() / "templates/Alias.json");
  auto catalog = FileSceneCatalog::Open(folder.Assets());
  // Opening has to succeed first, as the build list is sound and the broken template is met only
  // when the scene is built.
  ASSERT_TRUE(catalog.Ok()) << catalog.Message();
  Engine engine;
  auto scene = catalog.Value()->Build(engine, "Level");
  ASSERT_FALSE(scene.Ok());
  // The object is called "B" after the name in the template, while the user at the end is the
  // instance "T" in the scene.
  EXPECT_EQ(scene.Message(),
            "templates/Alias.json: B: unknown key \"colour\" (used by scenes/Level.json: T)");
}

// Covers both ways in which list and files can disagree: a file that the list does not mention,
// and a listed scene that has no file.
TEST(SceneFileErrors, ScenesOutsideTheListOrWithoutAFileAreRefused) {
  RegisterAssetTestComponents();
  // Extra has a file but is not listed, and Gone is listed but has no file. Level is listed and
  // present, and serves as the near miss for the lower-case request.
  AssetFolder folder({{"scenes/build.json", R"({"scenes": ["Level", "Gone"]})"},
                      {"scenes/Level.json", "{}"},
                      {"scenes/Extra.json", "{}"}});
  auto catalog = FileSceneCatalog::Open(folder.Assets());
  // A listed scene without a file does not stop the catalog from opening; it is reported when that
  // scene is asked for.
  ASSERT_TRUE(catalog.Ok()) << catalog.Message();
  // Shared by the requests, which all fail, so no scene is left over from one to the next.
  Engine engine;
  struct Request {
    const char* name;
    std::string error;
  };
  // Names must match in case: "level" is refused by the list before any file is looked for, so the
  // answer is the same on file systems that ignore case. Gone passes the list and fails at its
  // file, which is why its message names a path and the other two do not.
  const Request requests[] = {
      {"Extra", "Scene \"Extra\" is not in the build list"},
      {"level", "Scene \"level\" is not in the build list"},
      {"Gone", "scenes/Gone.json: file not found"},
  };
  for (const Request& q : requests) {
    SCOPED_TRACE(q.name);
    // Goes through the same call as LoadLevel, but with a catalog that stays open, so an earlier
    // refusal must not affect later requests.
    auto scene = catalog.Value()->Build(engine, q.name);
    ASSERT_FALSE(scene.Ok());
    EXPECT_EQ(scene.Message(), q.error);
  }
}

}  // namespace
}  // namespace ct::test
