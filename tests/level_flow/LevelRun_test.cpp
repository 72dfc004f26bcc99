// Level 1 of the demo level as it ships, played headless: cleared with ten gems and three
// checkpoints (and the progress on disk after a normal end), lost in the kill volume and
// continued through a rewarded video watched to the end, lost with the video skipped, and lost
// to the timer. A small driver moves the player where a run would take it; the panels' buttons
// are pressed with the keyboard and the gamepad through the UI's focus.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "combat/Health.h"
#include "engine/assets/FileSceneCatalog.h"
#include "engine/core/Log.h"
#include "engine/input/GamepadSource.h"
#include "engine/input/KeyboardSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiSystem.h"
#include "front_end/MainMenu.h"
#include "launch/Game.h"
#include "level_flow/GUIManager.h"
#include "level_flow/LevelFixture.h"
#include "level_flow/StoredProgress.h"

namespace ct::test {
namespace {

constexpr float kSpawnTolerance = 0.05f;

/// The game (headless, its preferences in a file of the test's own) in the demo level, the
/// tutorial already done.
class LevelRun : public ::testing::Test {
 protected:
  void TearDown() override {
    engine_.reset();
    ResetProcessWideValues();
    std::filesystem::remove_all(dir_);
  }

  void Play(const std::string& ads = "delay=0.1,video=1") {
    ResetProcessWideValues();
    dir_ = std::filesystem::temp_directory_path() /
           ("cubetown-levelrun-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    auto game = CreateGame({.assetsDir = GameAssetsDir(), .headless = true, .prefsFile = Prefs(), .adsSwitch = ads});
    ASSERT_TRUE(game.Ok()) << game.Message();
    engine_ = std::move(game.Value());
    StoredProgress::Of(*engine_)->CompleteTutorial();
    // Headless, the game has no UI system; the test adds one, with the keyboard and gamepad
    // behind it as a window has them.
    ui_ = &engine_->AddSystem(std::make_unique<UiSystem>(*engine_, UiSettings{.assetRoot = GameAssetsDir()}));
    keyboard_ = &engine_->GetInput().AddSource(std::make_unique<KeyboardSource>());
    gamepad_ = &engine_->GetInput().AddSource(std::make_unique<GamepadSource>());
    // The splash screen makes the advert manager, which starts loading the adverts.
    AdsManager::defaultManager();
    ASSERT_TRUE(engine_->LoadSceneNow("3D Demo Scene").Ok());
    RunFrames(*engine_, 30);
    gui_ = Scene().FindComponent<GUIManager>();
    ASSERT_NE(gui_, nullptr);
    player_ = Scene().FindWithTag("Player");
    ASSERT_NE(player_, nullptr);
  }

  std::filesystem::path Prefs() const { return dir_ / "prefs.json"; }
  ct::Scene& Scene() { return engine_->CurrentScene(); }
  SceneObject& Object(std::string_view path) {
    SceneObject* o = Scene().FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool Shown(std::string_view path) { return Object(path).ActiveInScene(); }
  std::string Text(std::string_view path) { return Object(path).GetComponent<UiText>()->text; }
  Health& PlayerHealth() { return *player_->GetComponent<Health>(); }
  float TimeScale() const { return engine_->GetTime().TimeScale(); }

  /// Puts the player at `at`, still, as a run that got there would.
  void Teleport(Vec3 at) {
    player_->transform.SetPosition(at);
    if (RigidBody* body = player_->GetComponent<RigidBody>()) body->SetVelocity(Vec3(0));
  }
  bool RunUntil(const std::function<bool()>& done, int limit = 900) {
    for (int f = 0; f < limit; ++f) {
      engine_->Frame(kFrame);
      if (done()) return true;
    }
    return false;
  }
  /// The player at a spawn point of the level.
  bool AtSpawnPoint() {
    for (const Handle<SceneObject>& s : gui_->spawnPoint) {
      if (s && glm::length(s->transform.Position() - player_->transform.Position()) < kSpawnTolerance) return true;
    }
    return false;
  }
  /// A device event, to the UI first and to the game's sources when the UI leaves it.
  void Send(const DeviceEvent& e) {
    if (ui_->HandleEvent(e)) return;
    if (keyboard_->HandleEvent(e)) return;
    gamepad_->HandleEvent(e);
  }
  /// A key pressed and released between two frames.
  void Key(Key key) {
    Send(KeyEvent{.key = key, .down = true});
    Send(KeyEvent{.key = key, .down = false});
  }
  /// A gamepad button pressed and released between two frames.
  void Pad(GamepadButton button) {
    Send(GamepadButtonEvent{.button = button, .down = true});
    Send(GamepadButtonEvent{.button = button, .down = false});
  }
  /// Falls into the kill volume under the town (the town wall leaves no edge to fall from:
  /// only a player who drops through the world gets there).
  void FallIntoTheKillVolume() {
    Teleport({0, -20, 0});
    ASSERT_TRUE(RunUntil([] { return Health::isDeath; })) << "the kill volume ends the run";
    engine_->Frame(kFrame);
  }
  /// Runs until the interstitial shown at game over has been closed and the video has loaded.
  void WaitForTheInterstitial() {
    auto* network = dynamic_cast<SimulatedAdNetwork*>(&AdsSystem::Of(*engine_)->Network());
    ASSERT_NE(network, nullptr);
    ASSERT_TRUE(RunUntil([&] {
      return !network->View().fullScreenShown && AdsManager::defaultManager().RewardLoaded();
    }));
  }
  /// The focused button's name, in the shown dialog.
  std::string Focused() {
    const UiButton* b = ui_->FocusedButton();
    return b ? b->Object().name : "none";
  }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
  UiSystem* ui_ = nullptr;
  KeyboardSource* keyboard_ = nullptr;
  GamepadSource* gamepad_ = nullptr;
  GUIManager* gui_ = nullptr;
  SceneObject* player_ = nullptr;
};

TEST_F(LevelRun, TenGemsAndThreeCheckpointsClearLevelOne) {
  Play();
  EXPECT_EQ(Text("HUD/Play/Top Panel/Gems/Text"), "0/10");
  EXPECT_EQ(Text("HUD/Play/Top Panel/Checkpoints/Text"),
            "0/" + std::to_string(Object("Level/Checkpoints").Children().size()));
  std::vector<Handle<SceneObject>> gems;
  for (const auto& g : Object("Level/Gems").Children()) {
    if (g->ActiveSelf()) gems.emplace_back(g.get());
  }
  ASSERT_EQ(gems.size(), 10u);
  for (std::size_t g = 0; g < gems.size(); ++g) {
    SCOPED_TRACE("gem " + std::to_string(g + 1));
    ASSERT_TRUE(gems[g]) << "still there";
    Teleport(gems[g]->transform.Position());
    ASSERT_TRUE(RunUntil([&] { return !gems[g]; }, 30));
  }
  EXPECT_EQ(Text("HUD/Play/Top Panel/Gems/Text"), "10/10");
  EXPECT_FALSE(Shown("HUD/Level Cleared")) << "the checkpoints are still to come";
  std::vector<Handle<SceneObject>> posts;
  // Three of the level's checkpoints clear it.
  for (const auto& c : Object("Level/Checkpoints").Children()) {
    if (posts.size() < 3) posts.emplace_back(c.get());
  }
  for (std::size_t c = 0; c < posts.size(); ++c) {
    SCOPED_TRACE("checkpoint " + std::to_string(c + 1));
    const Vec3 pivot = posts[c]->transform.Position();
    Teleport(pivot);
    ASSERT_TRUE(RunUntil([&] { return !posts[c]; }, 30));
    EXPECT_NEAR(glm::length(PlayerHealth().respawnPos - pivot), 0, 1e-4f);
  }
  engine_->Frame(kFrame);
  EXPECT_TRUE(Shown("HUD/Level Cleared"));
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_EQ(StoredProgress::Of(*engine_)->LvlCleared(), 1);
  EXPECT_EQ(PreferencesStore::Open(Prefs()).GetInt("LvlCleared"), 0) << "not flushed before the end";
  // The level-cleared panel by keyboard: Next is focused first; Tab goes to Restart.
  EXPECT_EQ(Focused(), "Next Button");
  Key(Key::Tab);
  engine_->Frame(kFrame);
  EXPECT_EQ(Focused(), "Restart Button");
  ASSERT_TRUE(EndGame(*engine_).Ok());
  EXPECT_EQ(PreferencesStore::Open(Prefs()).GetInt("LvlCleared"), 1);
}

TEST_F(LevelRun, DeathThenAWatchedVideoContinuesAtASpawnPoint) {
  Play();
  FallIntoTheKillVolume();
  EXPECT_TRUE(Shown("HUD/Game Over"));
  EXPECT_FALSE(Shown("HUD/Play"));
  EXPECT_EQ(TimeScale(), 0);
  // Let the game-over interstitial go, then press the focused watch button with Enter.
  WaitForTheInterstitial();
  EXPECT_EQ(Focused(), "Watch Ad Button");
  Key(Key::Enter);
  ASSERT_TRUE(RunUntil([] { return !Health::isDeath; })) << "the reward continues the level";
  EXPECT_TRUE(AtSpawnPoint());
  EXPECT_EQ(PlayerHealth().currentHealth, 3);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Shown("HUD/Game Over"));
  EXPECT_TRUE(Shown("HUD/Play"));
  engine_->Frame(kFrame);
  EXPECT_EQ(Text("HUD/Play/Top Panel/Timer Text"), "4:09");
  EXPECT_EQ(Text("HUD/Play/Top Panel/Health/Text"), "3");
}

TEST_F(LevelRun, ASkippedVideoLeavesTheGameOverPanel) {
  Play("delay=0.1,video=1,skip");
  FallIntoTheKillVolume();
  WaitForTheInterstitial();
  // The gamepad's South button presses the focused watch button.
  EXPECT_EQ(Focused(), "Watch Ad Button");
  Pad(GamepadButton::South);
  ASSERT_TRUE(RunUntil([] { return AdsManager::adNotSeen; })) << "the video was closed";
  RunFrames(*engine_, 60);
  EXPECT_TRUE(Shown("HUD/Game Over"));
  EXPECT_TRUE(Health::isDeath);
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_FALSE(AtSpawnPoint());
}

TEST_F(LevelRun, TheTimerRunsOutWithTheWorldStillRunning) {
  Play();
  FieldAccess::Set(*gui_, "timeLeft", 1.99f);
  ASSERT_TRUE(RunUntil([&] { return Shown("HUD/Game Over"); }, 200));
  EXPECT_EQ(Text("HUD/Play/Top Panel/Timer Text"), "-1:59");
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_FALSE(Health::isDeath);
  // The world goes on behind the panel: a gem keeps spinning.
  SceneObject* gem = nullptr;
  for (const auto& g : Object("Level/Gems").Children()) {
    if (g->ActiveSelf()) gem = g.get();
  }
  ASSERT_NE(gem, nullptr);
  const Quat before = gem->transform.Rotation();
  RunFrames(*engine_, 10);
  EXPECT_GT(1 - std::abs(glm::dot(before, gem->transform.Rotation())), 1e-6f);
  EXPECT_TRUE(Shown("HUD/Game Over"));
}

TEST_F(LevelRun, EscapeOpensAndClosesThePausePanel) {
  Play();
  auto escape = [&] {
    Key(Key::Escape);
    RunFrames(*engine_, 2);
  };
  EXPECT_FALSE(Shown("HUD/Pause"));
  escape();
  EXPECT_TRUE(Shown("HUD/Pause"));
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_EQ(Focused(), "Resume Button");
  escape();
  EXPECT_FALSE(Shown("HUD/Pause"));
  EXPECT_EQ(TimeScale(), 1);
  // The gamepad's Start button opens it; Enter on Resume closes it.
  Pad(GamepadButton::Start);
  RunFrames(*engine_, 2);
  EXPECT_TRUE(Shown("HUD/Pause"));
  Key(Key::Enter);
  RunFrames(*engine_, 2);
  EXPECT_FALSE(Shown("HUD/Pause"));
  EXPECT_EQ(TimeScale(), 1);
  // Not over the game-over panel.
  FallIntoTheKillVolume();
  escape();
  EXPECT_FALSE(Shown("HUD/Pause"));
  EXPECT_TRUE(Shown("HUD/Game Over"));
}

}  // namespace
}  // namespace ct::test
