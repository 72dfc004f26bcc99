// Live reload under a running engine: files saved into its assets folder take effect at the end
// of the frame when they load, and leave the running scene alone, with the errors reported,
// when they do not.

#include <gtest/gtest.h>

#include "engine/assets/FileSceneCatalog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/devtools/LiveReload.h"
#include "support/AssetTestFiles.h"
#include "support/EngineFixture.h"
#include "support/Tracer.h"

namespace ct::test {
namespace {

// Runs an engine over a folder of asset files, saves changes into it and checks what LiveReload
// does at the end of the next frame. The table holds the good text of each file at the start, and
// tests write an entry back to mend a file they broke. Level is the running scene and uses the
// Lamp template; Menu and the Unused template are there to be saved without being in use. Tracer
// labels show which version of a file is running, and handles show whether the objects themselves
// were replaced.
const AssetFiles kGame = {
    {"scenes/build.json", R"({"scenes": ["Menu", "Level"]})"},
    {"scenes/Menu.json", R"({"objects": [{"name": "MenuRoot"}]})"},
    {"scenes/Level.json", R"({"objects": [{"name": "Crate", "components": [{"Tracer": {"label": "one"}}]},
      {"template": "templates/Lamp.json", "name": "Lamp"}]})"},
    {"templates/Lamp.json", R"({"name": "Lamp", "components": [{"Tracer": {"label": "lamp"}}]})"},
    {"templates/Unused.json", R"({"name": "Unused"})"},
};

class LiveReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene files name Tracer, so it has to be registered before Level is loaded.
    ComponentRegistry::Global().Register<Tracer>();
    engine_ = std::make_unique<Engine>();
    auto catalog = FileSceneCatalog::Open(folder_.Assets());
    ASSERT_TRUE(catalog.Ok()) << catalog.Message();
    engine_->SetCatalog(std::move(catalog.Value()));
    // The audio system reads from the same folder that is watched, which the sound test at the end
    // relies on.
    engine_->AddSystem(std::make_unique<AudioSystem>(*engine_, AudioSettings{.assetRoot = folder_.Assets()}));
    ASSERT_TRUE(engine_->LoadSceneNow("Level").Ok());
    auto reload = LiveReload::Start(*engine_, folder_.Assets());
    ASSERT_TRUE(reload.Ok()) << reload.Message();
    // The engine takes ownership here, and the plain pointer kept for the tests is valid only as
    // long as engine_ is.
    reload_ = &engine_->AddSystem(std::move(reload.Value()));
    // One full frame runs first, so each test begins with a scene that is already running and no
    // saves made.
    engine_->Frame(kFrame);
  }

  /// The label of the tracer on `name` in the current scene; "(none)" when there is none.
  std::string Label(std::string_view name) const {
    SceneObject* o = engine_->CurrentScene().FindObject(name);
    Tracer* t = o ? o->GetComponent<Tracer>() : nullptr;
    return t ? t->label : "(none)";
  }

  // Declared before engine_, so it is destroyed after it and the folder object outlives the
  // systems that were given its path.
  AssetFolder folder_{kGame};
  std::unique_ptr<Engine> engine_;
  LiveReload* reload_ = nullptr;  // owned by engine_
};

TEST_F(LiveReloadTest, SavingTheCurrentSceneReplacesItAtTheEndOfTheFrame) {
  LogCapture log;
  folder_.Write("scenes/Level.json", R"({"objects": [{"name": "Crate", "components": [{"Tracer": {"label": "two"}}]},
    {"name": "Barrel"}]})");
  // Nothing happens in the middle of a frame: the file is seen at its end.
  EXPECT_EQ(Label("Crate"), "one");
  engine_->Frame(kFrame);
  EXPECT_EQ(Label("Crate"), "two");
  EXPECT_NE(engine_->CurrentScene().FindObject("Barrel"), nullptr);
  EXPECT_EQ(engine_->CurrentScene().FindObject("Lamp"), nullptr) << "the saved file no longer has the lamp";
  EXPECT_EQ(engine_->CurrentScene().Name(), "Level");
  // The count starts at 0 for each test, so this also shows that one save causes one reload, not
  // several.
  EXPECT_EQ(reload_->SceneReloads(), 1);
  EXPECT_TRUE(reload_->Errors().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Reloaded scene \"Level\" after saving scenes/Level.json"));
  // The reloaded scene runs: its components are created and started like any loaded scene's.
  Trace trace;
  // Tracing begins after the reload, and OnStart still comes first: the new components are started
  // in the frame after the one that swapped the scene.
  TraceScope scope(trace);
  engine_->Frame(kFrame);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front(), "two.OnStart");
  EXPECT_EQ(trace.back(), "two.OnGui(draw)");
}

TEST_F(LiveReloadTest, ABrokenSaveKeepsTheRunningSceneAndReportsWhy) {
  struct Case {
    const char* name;
    std::string file, text;
    // Empty when the exact words do not matter; the message must then still name the file.
    std::string error;
  };
  const Case cases[] = {
      {"a typing slip in a field name", "scenes/Level.json",
       R"({"objects": [{"name": "Crate", "components": [{"Tracer": {"lable": "two"}}]}]})",
       "Kept the running scene \"Level\": scenes/Level.json: Crate: Tracer: unknown field \"lable\""},
      {"a value of the wrong type", "scenes/Level.json",
       R"({"objects": [{"name": "Crate", "components": [{"Tracer": {"label": 2}}]}]})",
       "Kept the running scene \"Level\": scenes/Level.json: Crate: Tracer.label: expected a string, got an integer"},
      {"a file cut short while saving", "scenes/Level.json", R"({"objects": [{"name": )", ""},
      {"a broken template the scene uses", "templates/Lamp.json",
       R"({"name": "Lamp", "components": [{"Lantern": {}}]})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The label alone could not tell the old crate from one loaded again from the same text. The
    // handle can, as it turns false once its object is gone.
    Handle<SceneObject> crate(engine_->CurrentScene().FindObject("Crate"));
    ASSERT_TRUE(crate);
    // Taken anew for each case, because mending the file at the end of the case before has already
    // caused a reload.
    const int reloads = reload_->SceneReloads();
    LogCapture log;
    folder_.Write(c.file, c.text);
    engine_->Frame(kFrame);
    // The very same objects go on running.
    EXPECT_TRUE(crate);
    EXPECT_EQ(Label("Crate"), "one");
    EXPECT_EQ(Label("Lamp"), "lamp");
    ASSERT_EQ(reload_->Errors().size(), 1u);
    const std::string error = reload_->Errors()[0];
    if (!c.error.empty()) {
      EXPECT_EQ(error, c.error);
    }
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    // The same text goes to the error list and to the log, and it is logged once.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{error});
    EXPECT_EQ(reload_->SceneReloads(), reloads);

    // Mended and saved again: it takes effect and the complaint goes.
    folder_.Write(c.file, kGame.at(c.file));
    // The mended text equals what the running scene was loaded from, yet the save still reloads
    // it. This also leaves good files and an empty error list for the next case.
    engine_->Frame(kFrame);
    EXPECT_TRUE(reload_->Errors().empty());
    EXPECT_FALSE(crate) << "the mended file replaced the scene";
    EXPECT_EQ(Label("Crate"), "one");
  }
}

TEST_F(LiveReloadTest, AComplaintStaysUntilItsFileIsMended) {
  // A number where the tag needs a string makes the template invalid, although no object in Level
  // uses it.
  folder_.Write("templates/Unused.json", R"({"name": "Unused", "tag": 3})");
  engine_->Frame(kFrame);
  ASSERT_EQ(reload_->Errors().size(), 1u);
  // Other saves, good or bad, leave it alone.
  folder_.Write("scenes/Level.json", R"({"objects": [{"name": "Crate"}]})");
  folder_.Write("scenes/Menu.json", R"({"objects": [{"name": "MenuRoot", "layer": 40}]})");
  // Both saves are handled at the end of this one frame: Level is replaced although Menu, saved
  // along with it, is broken.
  engine_->Frame(kFrame);
  EXPECT_EQ(reload_->SceneReloads(), 1);
  ASSERT_EQ(reload_->Errors().size(), 2u);
  // Errors are ordered by file path, not by age: the scene's complaint comes before the older one
  // about the template.
  EXPECT_NE(reload_->Errors()[0].find("scenes/Menu.json"), std::string::npos);
  EXPECT_NE(reload_->Errors()[1].find("templates/Unused.json"), std::string::npos);

  folder_.Write("templates/Unused.json", kGame.at("templates/Unused.json"));
  engine_->Frame(kFrame);
  ASSERT_EQ(reload_->Errors().size(), 1u);
  EXPECT_NE(reload_->Errors()[0].find("scenes/Menu.json"), std::string::npos);
  // Dismissing clears the list even though Menu.json is still broken on disk.
  reload_->DismissErrors();
  EXPECT_TRUE(reload_->Errors().empty());
}

TEST_F(LiveReloadTest, ATemplateReloadsTheSceneOnlyWhenTheSceneUsesIt) {
  // Only the template is saved here; Level.json is untouched, so the reload comes from the scene's
  // use of the template.
  folder_.Write("templates/Lamp.json", R"({"name": "Lamp", "components": [{"Tracer": {"label": "bright"}}]})");
  engine_->Frame(kFrame);
  EXPECT_EQ(Label("Lamp"), "bright");
  EXPECT_EQ(reload_->SceneReloads(), 1);

  // Taken after the first reload, since that one replaced the crate the scene began with.
  Handle<SceneObject> crate(engine_->CurrentScene().FindObject("Crate"));
  folder_.Write("templates/Unused.json", R"({"name": "Unused", "tag": "Pickup"})");
  engine_->Frame(kFrame);
  EXPECT_TRUE(crate) << "a template the scene does not use leaves it running";
  EXPECT_TRUE(reload_->Errors().empty());

  // Copies made while playing would use it, so a broken one is reported all the same.
  folder_.Write("templates/Unused.json", R"({"name": "Unused", "tag": 3})");
  engine_->Frame(kFrame);
  EXPECT_TRUE(crate);
  ASSERT_EQ(reload_->Errors().size(), 1u);
  EXPECT_NE(reload_->Errors()[0].find("templates/Unused.json"), std::string::npos) << reload_->Errors()[0];
  EXPECT_EQ(reload_->SceneReloads(), 1);
}

TEST_F(LiveReloadTest, OtherScenesAreCheckedButNotLoaded) {
  Handle<SceneObject> crate(engine_->CurrentScene().FindObject("Crate"));
  folder_.Write("scenes/Menu.json", R"({"objects": [{"name": "MenuRoot", "layer": 40}]})");
  // The scene text itself is valid; what is wrong is that build.json lists only Menu and Level.
  folder_.Write("scenes/Attic.json", R"({"objects": []})");
  engine_->Frame(kFrame);
  EXPECT_TRUE(crate);
  EXPECT_EQ(engine_->CurrentScene().Name(), "Level");
  ASSERT_EQ(reload_->Errors().size(), 2u);
  EXPECT_EQ(reload_->Errors()[0], "scenes/Attic.json: scene \"Attic\" is not in the build list (scenes/build.json)");
  EXPECT_NE(reload_->Errors()[1].find("scenes/Menu.json: MenuRoot"), std::string::npos) << reload_->Errors()[1];

  folder_.Write("scenes/Menu.json", kGame.at("scenes/Menu.json"));
  engine_->Frame(kFrame);
  // Comparing the whole list shows that mending Menu removes its own complaint and leaves the one
  // about Attic.
  EXPECT_EQ(reload_->Errors(), std::vector<std::string>{
                                   "scenes/Attic.json: scene \"Attic\" is not in the build list (scenes/build.json)"});
  EXPECT_TRUE(crate);
}

TEST_F(LiveReloadTest, ABrokenSaveOfASoundInUseIsReported) {
  const std::string clip = "sounds/knock.wav";
  folder_.Write(clip, "not a sound");
  AudioSystem& audio = *AudioSystem::Of(*engine_);
  {
    LogCapture quiet;
    // Playing the clip is what puts it in use. It cannot be decoded, so this first failure is
    // expected and is captured apart from what the test checks.
    audio.PlayOneShot({clip}, {0, 0, 0}, 1);
  }
  // Saved broken again: reported. (Sounds never played are read on first use, so saving them
  // says nothing.)
  folder_.Write(clip, "still not a sound");
  folder_.Write("sounds/never-played.wav", "not a sound either");
  engine_->Frame(kFrame);
  // Two broken sounds were saved but one error is expected, for the clip that was played. Saving
  // that clip twice before the frame does not report it twice either.
  ASSERT_EQ(reload_->Errors().size(), 1u);
  EXPECT_NE(reload_->Errors()[0].find("Sound clip \"sounds/knock.wav\" cannot be played"), std::string::npos)
      << reload_->Errors()[0];
}

}  // namespace
}  // namespace ct::test
