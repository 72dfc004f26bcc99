// The main menu through the shipped scene: what a fresh install shows, which levels unlock,
// starting a level with and without an advert, the back key, the level panel after Next, the
// switches, the links and sharing, quitting.

#include "front_end/MainMenu.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "launch/SimulatedAdOverlay.h"
#include "engine/platform/SystemShell.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "front_end/FrontEndFixture.h"
#include "front_end/FrontEndSettings.h"
#include "support/GameAssets.h"

namespace ct {
namespace {

using MainMenuTest = test::FrontEndFixture;

// Plays the menu scene in a simulated game and checks what a player could see or cause. A test
// calls StartGame, puts stored values or settings in place, loads a scene, lets time pass with
// RunSeconds or single frames, then looks objects up by path and reads the log, the preferences on
// disk, the advert network or the system shell. The order matters, because the menu reads its
// stored progress while it starts. MainMenu::currentLvl and MainMenu::isNext are static, so they
// belong to no scene or engine. The last two tests add a real UiSystem, since they need keyboard
// focus and laid-out rectangles.
constexpr int kButtons = 5;
// The bar fills by 0.5 a second, so 0.02 allows for 0.04 seconds of drift: 0.48 to 0.52 passes at
// the halfway check.
constexpr float kFillTolerance = 0.02f;

// Takes a button index from 0, while the scene names its buttons from 1: Lock(3) is the overlay on
// "Level 4".
std::string Lock(int button) { return "Canvas/LevelPanel/Card/Level " + std::to_string(button + 1) + "/Lock"; }

TEST_F(MainMenuTest, FreshInstallShowsLevelOneTheMusicOnImageAndAClosedLevelPanel) {
  StartGame();
  // Capturing begins after StartGame, so the exact comparison below covers only what loading and
  // running the menu logs: one Info line and nothing else.
  LogCapture log;
  Load("MainMenu");
  RunSeconds(0.1);
  EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"lvl 0"}));
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  // The lock overlays are hidden inside the closed level panel; ask for their own flags.
  EXPECT_FALSE(Find(Lock(0))->ActiveSelf());
  // With nothing cleared only index 0 is open, so indices 1 to 4 must still carry their locks.
  for (int i = 1; i < kButtons; ++i) EXPECT_TRUE(Find(Lock(i))->ActiveSelf()) << "button " << i;
  EXPECT_TRUE(Shown("Canvas/TopBar/MusicOn"));
  EXPECT_FALSE(Shown("Canvas/TopBar/MusicOff"));
  EXPECT_TRUE(Shown("Canvas/TopBar/SoundOn"));
  EXPECT_FALSE(Shown("Canvas/LevelPanel"));
  EXPECT_FALSE(Shown("Canvas/QuitPanel"));
  EXPECT_FALSE(Shown("Canvas/Loading"));
  // Written and flushed: the next run finds both switches on.
  PreferencesStore disk = OnDisk();
  // The switches are stored as the words "true" and "false", not as booleans, so they have to be
  // read back with GetString.
  EXPECT_EQ(disk.GetString("SoundOn"), "true");
  EXPECT_EQ(disk.GetString("MusicOn"), "true");
  EXPECT_FLOAT_EQ(engine_->GetTime().TimeScale(), 1);
}

// The number of open buttons is the cleared count plus one, held between 0 and kButtons: -1 gives
// 0, 2 gives 3, 4 gives 5, and both 5 and 1000 stay at 5.
TEST_F(MainMenuTest, StoredProgressUnlocksButtonsUpToTheLastOneAndStaysAsStored) {
  struct Case {
    const char* name;
    int lvlCleared;
    int unlocked;
  };
  const Case cases[] = {
      {"negative progress unlocks none", -1, 0},
      {"two levels cleared unlock buttons 0, 1 and 2", 2, 3},
      {"one below the number of buttons unlocks them all", kButtons - 1, kButtons},
      {"every level cleared stops at the last button", kButtons, kButtons},
      {"far past the buttons", 1000, kButtons},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame();
    // Has to come before Load: the menu logs this number and sets its locks from it during its
    // start.
    Progress().Store().SetInt("LvlCleared", c.lvlCleared);
    LogCapture log;
    Load("MainMenu");
    RunSeconds(0.1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "lvl " + std::to_string(c.lvlCleared)));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    for (int i = 0; i < kButtons; ++i) {
      // A lock is active exactly from the first closed index on. With 3 unlocked, indices 0 to 2
      // are clear and 3 and 4 are locked.
      EXPECT_EQ(Find(Lock(i))->ActiveSelf(), i >= c.unlocked) << "button " << i;
    }
    // The limit applies to the buttons only: a stored 1000 must come back as 1000, not cut down to
    // 5.
    EXPECT_EQ(OnDisk().GetInt("LvlCleared"), c.lvlCleared) << "the menu never changes the progress";
  }
}

TEST_F(MainMenuTest, LevelButtonStartsTheLevelBehindTheLoadingBarWithOrWithoutAnAdvert) {
  struct Case {
    const char* name;
    const char* ads;
    bool advertShown;
  };
  const Case cases[] = {
      {"an interstitial has loaded", "delay=0.5", true},
      {"no interstitial", "no-interstitial,delay=0.5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame(c.ads);
    // One cleared level opens indices 0 and 1, which makes "Level 2" the highest button that can
    // be pressed here.
    Progress().Store().SetInt("LvlCleared", 1);
    Load("MainMenu");
    // The banner's timed call makes the manager; its first interstitial settles meanwhile.
    RunSeconds(1.0);
    // An advert already on screen would make the check after the click meaningless, so the case
    // stops here if there is one.
    ASSERT_FALSE(Network().View().fullScreenShown);
    Click("Canvas/Play");
    EXPECT_TRUE(Shown("Canvas/LevelPanel"));
    Click("Canvas/LevelPanel/Card/Level 2");
    // The level number counts from 1 like the button's label, unlike the index that Lock takes.
    EXPECT_EQ(MainMenu::currentLvl, 2) << "set at once";
    EXPECT_TRUE(Shown("Canvas/Loading"));
    engine_->Frame(test::kFrame);
    EXPECT_EQ(Network().View().fullScreenShown, c.advertShown);
    RunSeconds(1.0);
    // Both cases expect the same fill, so an advert on screen must not hold up the loading bar.
    auto* bar = Find("Canvas/Loading/Track/Fill")->GetComponent<UiImage>();
    EXPECT_NEAR(bar->FillAmount(), 0.5f, kFillTolerance) << "half full after one second";
    EXPECT_EQ(SceneName(), "MainMenu");
    // Together with the single frame above, this takes the run just past the two seconds that a
    // full bar needs.
    RunSeconds(1.0);
    EXPECT_EQ(SceneName(), "3D Demo Scene");
    EXPECT_EQ(MainMenu::currentLvl, 2);
  }
}

TEST_F(MainMenuTest, LockedLevelButtonDoesNothing) {
  StartGame();
  Load("MainMenu");
  RunSeconds(0.1);
  Click("Canvas/Play");
  // On a fresh store indices 1 to 4 are locked, so this overlay is in use. The flag is read
  // directly instead of clicking the overlay.
  UiButton* lock = Find(Lock(3))->GetComponent<UiButton>();
  ASSERT_NE(lock, nullptr);
  EXPECT_FALSE(lock->interactable) << "the overlay catches the press and calls nothing";
}

TEST_F(MainMenuTest, BackKeyShowsTheQuitPanelAndHidesTheCharacterAndTwiceChangesNothingMore) {
  StartGame();
  Load("MainMenu");
  Script(R"({"time": 0.5, "tap": "Escape"}, {"time": 1.0, "tap": "Escape"})");
  // The stops at 0.6 and 1.2 seconds put one round of checks after each of the two presses.
  RunSeconds(0.6);
  EXPECT_TRUE(Shown("Canvas/QuitPanel"));
  EXPECT_FALSE(Find("Player")->ActiveSelf());
  RunSeconds(0.6);
  EXPECT_TRUE(Shown("Canvas/QuitPanel"));
  EXPECT_FALSE(Find("Player")->ActiveSelf());
  EXPECT_FALSE(Shown("Canvas/LevelPanel"));
  // No closes the panel and brings the character back; Yes ends the game.
  Click("Canvas/QuitPanel/Card/No");
  EXPECT_FALSE(Shown("Canvas/QuitPanel"));
  EXPECT_TRUE(Shown("Player"));
  EXPECT_FALSE(engine_->QuitRequested());
  // The top bar's button is the second way to the same panel. No was tried first and checked to
  // leave the game running, so the quit request below can only come from Yes.
  Click("Canvas/TopBar/Quit");
  Click("Canvas/QuitPanel/Card/Yes");
  EXPECT_TRUE(engine_->QuitRequested());
}

TEST_F(MainMenuTest, BackKeyWithoutACharacterStillShowsTheQuitPanel) {
  StartGame();
  Load("MainMenu");
  // Switching the character off beforehand makes the back key work with nothing visible to hide;
  // the log must stay free of errors.
  Find("Player")->SetActive(false);
  Script(R"({"time": 0.2, "tap": "Escape"})");
  LogCapture log;
  RunSeconds(0.3);
  EXPECT_TRUE(Shown("Canvas/QuitPanel"));
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(MainMenuTest, AfterNextEveryLaterMenuStartOpensTheLevelPanel) {
  StartGame();
  Load("MainMenu");
  RunSeconds(0.1);
  EXPECT_FALSE(Shown("Canvas/LevelPanel"));
  // The level's Next raises the flag and loads the menu; Home later loads it again.
  MainMenu::isNext = true;
  for (const char* how : {"Next", "Home"}) {
    SCOPED_TRACE(how);
    engine_->LoadScene("MainMenu");
    RunSeconds(0.1);
    EXPECT_TRUE(Shown("Canvas/LevelPanel"));
  }
}

TEST_F(MainMenuTest, MusicSwitchMutesTheMenuAtOnceAndTheFirstRunTurnsItBackOn) {
  StartGame();
  Load("MainMenu");
  RunSeconds(0.1);
  // Looks the source up on every call, because LoadScene and StartGame replace the scene and a
  // kept pointer would outlive its object.
  auto music = [&] { return Find("Main Camera")->GetComponent<AudioSource>(); };
  // Makes sure the source is playing first, so that the later checks are about the mute flag and
  // not about music that never started.
  ASSERT_TRUE(music()->IsPlaying());
  EXPECT_FALSE(music()->mute);
  Click("Canvas/TopBar/MusicOn");
  EXPECT_TRUE(music()->mute);
  EXPECT_FALSE(Shown("Canvas/TopBar/MusicOn"));
  EXPECT_TRUE(Shown("Canvas/TopBar/MusicOff"));
  EXPECT_EQ(OnDisk().GetString("MusicOn"), "false") << "flushed at once";
  Click("Canvas/TopBar/MusicOff");
  EXPECT_FALSE(music()->mute);
  EXPECT_EQ(OnDisk().GetString("MusicOn"), "true");

  // During the first run, the next menu start writes "true" again.
  Click("Canvas/TopBar/MusicOn");
  engine_->LoadScene("MainMenu");
  RunSeconds(0.1);
  EXPECT_TRUE(Shown("Canvas/TopBar/MusicOn"));
  EXPECT_EQ(OnDisk().GetString("MusicOn"), "true");

  // Once the tutorial is done, off stays off across restarts.
  Progress().CompleteTutorial();
  // The reload above turned the music back on, so it has to be switched off once more now that the
  // first run is over.
  Click("Canvas/TopBar/MusicOn");
  // The new game reads the preferences the last one left on disk, and the "false" stored there is
  // what brings up the MusicOff image.
  StartGame();
  Load("MainMenu");
  RunSeconds(0.1);
  EXPECT_FALSE(Shown("Canvas/TopBar/MusicOn"));
  EXPECT_TRUE(Shown("Canvas/TopBar/MusicOff"));
  EXPECT_FALSE(music()->mute) << "the menu's music is not muted at start, whatever is stored";
}

TEST_F(MainMenuTest, SoundSwitchSwapsItsImagesAndStoresItsState) {
  StartGame();
  Load("MainMenu");
  RunSeconds(0.1);
  Click("Canvas/TopBar/SoundOn");
  EXPECT_FALSE(Shown("Canvas/TopBar/SoundOn"));
  EXPECT_TRUE(Shown("Canvas/TopBar/SoundOff"));
  EXPECT_EQ(OnDisk().GetString("SoundOn"), "false");
  // Only one of the two images is shown at a time, so switching back means pressing the other
  // object.
  Click("Canvas/TopBar/SoundOff");
  EXPECT_TRUE(Shown("Canvas/TopBar/SoundOn"));
  EXPECT_EQ(OnDisk().GetString("SoundOn"), "true");
}

TEST_F(MainMenuTest, LinksOpenOnlyWebAddresses) {
  StartGame();
  Load("MainMenu");
  RunSeconds(0.1);
  SystemShell& shell = *SystemShell::Of(*engine_);
  // A reference to the live settings: the loop below changes the address without reloading the
  // menu, so the link must be read at the moment of the click.
  FrontEndSettings& settings = *FrontEndSettings::Of(*engine_);
  Click("Canvas/Links/MoreGames");
  Click("Canvas/Links/Privacy");
  EXPECT_EQ(shell.OpenedUrls(), (std::vector<std::string>{settings.moreGamesUrl, settings.privacyPolicyUrl}));

  for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "intent://x", ""}) {
    SCOPED_TRACE(bad);
    settings.moreGamesUrl = bad;
    // A new capture for each address, so exactly one error is expected per click and earlier ones
    // are not counted.
    LogCapture log;
    Click("Canvas/Links/MoreGames");
    // The two good links above account for both entries; an opened bad address would make it
    // three.
    EXPECT_EQ(shell.OpenedUrls().size(), 2u) << "nothing more was opened";
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogLevel::Error)[0].find("more games link"), std::string::npos);
  }
}

TEST_F(MainMenuTest, ShareCopiesTheTextToTheClipboardAndSaysSo) {
  struct Case {
    const char* name;
    std::string subject, message, clipboard, note;
  };
  const Case cases[] = {
      {"empty by default", "", "", "", "Nothing to share yet"},
      {"message only", "", "Play Cubetown!", "Play Cubetown!", "Copied to the clipboard"},
      {"subject and message", "Cubetown", "I cleared level 3", "Cubetown\nI cleared level 3", "Copied to the clipboard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame();
    // Set after StartGame, because the settings are reached through the current engine and each
    // case starts a new game.
    FrontEndSettings::Of(*engine_)->shareSubject = c.subject;
    FrontEndSettings::Of(*engine_)->shareMessage = c.message;
    Load("MainMenu");
    RunSeconds(0.1);
    Click("Canvas/Links/Share");
    // A subject goes on a line of its own before the message, while a message alone is copied
    // without a line break.
    EXPECT_EQ(SystemShell::Of(*engine_)->ClipboardText(), c.clipboard);
    ASSERT_TRUE(Shown("Canvas/ShareNotice"));
    EXPECT_EQ(Find("Canvas/ShareNotice/Text")->GetComponent<UiText>()->text, c.note);
    RunSeconds(3.0);
    EXPECT_FALSE(Shown("Canvas/ShareNotice")) << "the note goes after a few seconds";
  }
}

TEST_F(MainMenuTest, KeyboardAloneOpensTheLevelPanelAndStartsALevel) {
  StartGame();
  // Focus is kept by the UiSystem, so this test adds one with a RenderSystem before the scene is
  // loaded.
  engine_->AddSystem(std::make_unique<RenderSystem>(*engine_, RenderSettings{}));
  UiSystem& ui = engine_->AddSystem(std::make_unique<UiSystem>(
      *engine_, UiSettings{.assetRoot = test::GameAssetsDir()}));
  Load("MainMenu");
  RunSeconds(0.1);
  // Runs a frame before reading, so the keys just sent have taken effect. Without a focus it
  // returns "none", which fails the comparison with a readable text instead of following a null
  // pointer.
  auto focused = [&]() -> std::string {
    engine_->Frame(test::kFrame);
    const FocusCandidate* f = ui.Focus().Shown();
    return f ? f->button.Get()->Object().Path() : "none";
  };
  // Sends the release as well, so that the next key counts as a new press and not as one still
  // held.
  auto key = [&](Key k) {
    ui.HandleEvent(KeyEvent{.key = k, .down = true});
    ui.HandleEvent(KeyEvent{.key = k, .down = false});
  };
  key(Key::Down);
  EXPECT_EQ(focused(), "Canvas/TopBar/SoundOn");
  key(Key::Right);
  EXPECT_EQ(focused(), "Canvas/TopBar/MusicOn");
  key(Key::Down);
  EXPECT_EQ(focused(), "Canvas/Play");
  key(Key::Enter);
  EXPECT_EQ(focused(), "Canvas/LevelPanel/Card/Level 1") << "the focus moves into the opened panel";
  EXPECT_TRUE(Shown("Canvas/LevelPanel"));
  key(Key::Right);
  EXPECT_EQ(focused(), "Canvas/LevelPanel/Card/Close") << "locked levels are passed over";
  // Left goes from Close back to "Level 1" and Enter presses it, which is why level 1 is expected
  // after the next frame.
  key(Key::Left);
  key(Key::Enter);
  engine_->Frame(test::kFrame);
  EXPECT_EQ(MainMenu::currentLvl, 1);
  EXPECT_TRUE(Shown("Canvas/Loading"));
}

TEST_F(MainMenuTest, ButtonsStayClearOfTheBannerOnALaptopAndAPhone) {
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {{"1280x720", 1280, 720}, {"phone 2340x1080", 2340, 1080}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame("delay=0");
    engine_->AddSystem(std::make_unique<RenderSystem>(*engine_, RenderSettings{.width = c.width, .height = c.height}));
    UiSystem& ui = engine_->AddSystem(std::make_unique<UiSystem>(
        *engine_, UiSettings{.assetRoot = test::GameAssetsDir()}));
    ShowSimulatedAdverts(ui, *engine_);
    // Goes in through the splash, which wakes the advert manager; 0.8 seconds cover its wait of
    // 0.2 and the menu's own request for the banner.
    Load("Splash");
    RunSeconds(0.8);
    ASSERT_EQ(SceneName(), "MainMenu");
    ASSERT_TRUE(Network().View().bannerShown);
    // y grows downwards and the banner lies at the bottom. Starting from the full height means
    // that a missing banner fails the ASSERT_LT below instead of leaving every button trivially
    // clear.
    float bannerTop = float(c.height);
    for (const UiOverlayElement& e : ui.OverlayLaidOut()) {
      if (e.name == kAdBanner) bannerTop = e.rect.min.y;
    }
    ASSERT_LT(bannerTop, float(c.height)) << "the banner is drawn";
    // With no candidates the loop below would check nothing and still pass.
    ASSERT_FALSE(ui.Focus().Candidates().empty());
    for (const FocusCandidate& f : ui.Focus().Candidates()) {
      EXPECT_LE(f.rect.Max().y, bannerTop) << f.button.Get()->Object().Path();
    }
  }
}

}  // namespace
}  // namespace ct
