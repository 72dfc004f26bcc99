#pragma once
// The real game, headless, with its shipped splash and menu scenes: a preferences file of its
// own per test (so flushes can be read back as the next run would), a simulated advert network
// chosen by its --ads words, and every process-wide value of the front end and the adverts
// restored afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "ads/AdSetting.h"
#include "ads/AdsManager.h"
#include "ads/AdsSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiElements.h"
#include "front_end/MainMenu.h"
#include "launch/Game.h"
#include "level_flow/StoredProgress.h"
#include "support/EngineFixture.h"
#include "support/GameAssets.h"

namespace ct::test {

class FrontEndFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("cubetown-front-end-" + std::to_string(::getpid()) + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Reset();
  }
  void TearDown() override {
    engine_.reset();
    Reset();
    std::filesystem::remove_all(dir_);
  }

  /// Starts the game (as a new process would, apart from the statics the test set) with the
  /// advert network behaving as `ads` says ("delay=0.5", "no-interstitial").
  void StartGame(const std::string& ads = "delay=0.5") {
    engine_.reset();
    AdsManager::DestroyDefaultManager();
    auto game = CreateGame({.assetsDir = GameAssetsDir(),
                            .headless = true,
                            .prefsFile = PrefsFile(),
                            .adsSwitch = ads});
    ASSERT_TRUE(game.Ok()) << game.Message();
    engine_ = std::move(game.Value());
  }
  /// Plays `events` (an input script's event list as JSON) from now on.
  void Script(const std::string& events) {
    auto script = ScriptedInput::Parse("{\"events\": [" + events + "]}", "test script");
    ASSERT_TRUE(script.Ok()) << script.Message();
    engine_->GetInput().AddSource(std::make_unique<ScriptedInput>(std::move(script.Value())));
  }
  void Load(const char* scene) {
    auto r = engine_->LoadSceneNow(scene);
    ASSERT_TRUE(r.Ok()) << r.Message();
  }
  void RunSeconds(double seconds) { RunFrames(*engine_, int(std::lround(seconds / kFrame))); }

  StoredProgress& Progress() { return *StoredProgress::Of(*engine_); }
  /// The preferences as the next run of the game would find them on disk.
  PreferencesStore OnDisk() const { return PreferencesStore::Open(PrefsFile()); }
  std::filesystem::path PrefsFile() const { return dir_ / "preferences.json"; }

  SceneObject* Find(const std::string& path) const { return engine_->CurrentScene().FindByPath(path); }
  /// Whether the object at `path` is active in the scene (false when it is missing).
  bool Shown(const std::string& path) const {
    SceneObject* o = Find(path);
    return o && o->ActiveInScene();
  }
  std::string SceneName() { return engine_->CurrentScene().Name(); }
  MainMenu& Menu() {
    MainMenu* menu = Find("Menu")->GetComponent<MainMenu>();
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
  /// Clicks the button at `path`, as a press and release on it would.
  void Click(const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    UiButton* b = o->GetComponent<UiButton>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->IsActiveAndEnabled() && b->interactable) << path << " cannot be pressed";
    b->Click();
  }
  SimulatedAdNetwork& Network() { return static_cast<SimulatedAdNetwork&>(AdsSystem::Of(*engine_)->Network()); }

  std::unique_ptr<Engine> engine_;

 private:
  static void Reset() {
    AdsManager::DestroyDefaultManager();
    AdSetting::RestoreDefaults();
    AdsManager::adSeen = AdsManager::adNotSeen = false;
    MainMenu::isNext = false;
    MainMenu::currentLvl = 1;
  }
  std::filesystem::path dir_;
};

}  // namespace ct::test
