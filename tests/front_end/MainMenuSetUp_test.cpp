// A menu built in code with parts missing: buttons without their lock overlay, a canvas with
// fewer than five children, an engine without stored progress.

#include <gtest/gtest.h>

#include "ads/AdSetting.h"
#include "ads/AdsManager.h"
#include "engine/core/Log.h"
#include "engine/platform/AdNetwork.h"
#include "engine/scene/SceneObject.h"
#include "front_end/MainMenu.h"
#include "level_flow/StoredProgress.h"
#include "support/EngineFixture.h"

namespace ct {
namespace {

// Builds a menu scene in code with parts left out and checks through the log and the scene that
// MainMenu copes. Start creates an engine with a catalog of two scenes, adds stored progress if
// asked, and loads the menu; the tests then run frames and compare log lines. The advert manager,
// the advert settings and the chosen level outlive an engine, so TearDown resets them after
// destroying it.
class MainMenuSetUpTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine_.reset();
    AdsManager::DestroyDefaultManager();
    AdSetting::RestoreDefaults();
    MainMenu::currentLvl = 1;
  }

  /// A menu of two buttons without lock overlays and a "Canvas" with a single child.
  void Start(bool withProgress) {
    engine_ = std::make_unique<Engine>();
    auto catalog = std::make_unique<test::CodeSceneCatalog>();
    // The catalog keeps this function and the scene is filled when it is loaded, by which time the
    // stored progress has been added.
    catalog->Add("MainMenu", [](Scene& s) {
      SceneObject& canvas = s.CreateObject("Canvas");
      s.CreateObject("Only child").SetParent(&canvas);
      auto& menu = s.CreateObject("Menu").AddComponent<MainMenu>();
      for (const char* name : {"Level 1", "Level 2"}) {
        SceneObject& button = s.CreateObject(name);
        // The only child, so a menu that took child 0 for the lock would hide this label.
        s.CreateObject("Label").SetParent(&button);
        menu.lvlObj.emplace_back(&button);
      }
      return Success();
    });
    catalog->Add("3D Demo Scene", [](Scene&) { return Success(); });
    engine_->SetCatalog(std::move(catalog));
    if (withProgress) {
      auto& progress = engine_->AddSystem(std::make_unique<StoredProgress>(PreferencesStore::InMemory()));
      // Kept in memory, so no preferences file is touched. One cleared level is what the "lvl 1"
      // log line reflects.
      progress.Store().SetInt("LvlCleared", 1);
    }
    ASSERT_TRUE(engine_->LoadSceneNow("MainMenu").Ok());
  }

  MainMenu& Menu() { return *engine_->CurrentScene().FindObject("Menu")->GetComponent<MainMenu>(); }

  std::unique_ptr<Engine> engine_;
};

TEST_F(MainMenuSetUpTest, MissingLockOverlaysAndCanvasChildAreSkipped) {
  // Captures from before Start, so lines logged while the scene loads count too.
  LogCapture log;
  Start(/*withProgress=*/true);
  test::RunFrames(*engine_, 2);
  EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"lvl 1"}));
  EXPECT_TRUE(engine_->CurrentScene().FindObject("Label")->ActiveSelf()) << "child 0 is not the lock";
  Menu().Loadlevel(2);
  test::RunFrames(*engine_, 125);
  EXPECT_EQ(engine_->CurrentScene().Name(), "3D Demo Scene");
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(MainMenuSetUpTest, WithoutStoredProgressTheMenuSaysSoAndStaysAsTheSceneSetsIt) {
  LogCapture log;
  Start(/*withProgress=*/false);
  test::RunFrames(*engine_, 30);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            (std::vector<std::string>{"MainMenu has no stored progress to read; the menu stays as the scene sets it"}));
  // The "lvl" line logged when progress exists must be missing here.
  EXPECT_TRUE(log.Texts(LogLevel::Info).empty());
}

}  // namespace
}  // namespace ct
