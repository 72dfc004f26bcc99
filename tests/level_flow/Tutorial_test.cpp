// The first-run tutorial over the small level of the fixture: its start, the typewriter's
// prefixes and pace, the steering prompt, the forward probe's steps (pushable, platforms,
// hazards, checkpoint, reach), the pickup-and-gems step, completion only with all three
// conditions, the launch and the hand-over to play, the rewarded continue during the tutorial,
// and a second first-run visit in the same process.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "level_flow/LevelFixture.h"
#include "support/ExpectVec.h"

namespace ct {
namespace {

using test::FieldAccess;
using test::kSpawDemo;
using test::LevelWorld;

constexpr int kStory = 6;
constexpr int kSteered = 0;
constexpr int kFacing = 1;
constexpr int kWow = 2;
constexpr int kCompleted = 3;
constexpr int kHazard = 4;
constexpr int kLaunch = 5;
constexpr float kTimeTolerance = 1e-3f;
constexpr float kStepSeconds = 0.02f;

/// A first-run level, started and run for one frame.
struct FirstRun : LevelWorld {
  FirstRun() : LevelWorld({.firstRun = true}) {
    StartLevel();
    Run(1);
  }
  /// Jump goes down in a frame long enough for one physics step.
  void Jump() {
    pad->Tap(InputButton::Jump);
    engine.Frame(kStepSeconds);
  }
  bool JumpTo() { return FieldAccess::Get(*gui, "jumpTo").get<bool>(); }
  double Now() { return engine.GetTime().GameTime(); }
};

TEST(TutorialStart, PutsThePlayerInTheTutorialAreaAndSkipsTheLevel) {
  LogCapture log;
  FirstRun w;
  test::ExpectNear(w.player->Object().transform.Position(), kSpawDemo, 0.05f);
  EXPECT_TRUE(w.tutorialArea->ActiveSelf());
  EXPECT_FALSE(w.topPanel->ActiveSelf());
  EXPECT_FALSE(w.textBox->ActiveSelf()) << "the box opens after 1.5 s";
  EXPECT_FALSE(w.levelArea->ActiveSelf());
  EXPECT_EQ(w.ActiveGems(), 0);
  EXPECT_FALSE(w.music->IsPlaying());
  EXPECT_FALSE(log.Contains(LogLevel::Info, "curent lvl1"));
  // The totals of a normal start were never counted.
  EXPECT_EQ(w.gemText->text, "0/0");
  EXPECT_EQ(w.checkpointText->text, "0/0");
  EXPECT_EQ(w.timerText->text, "16:39");
}

TEST(TutorialText, TypesEveryPrefixButTheWholeTextAtItsPaceThenHidesTheBox) {
  const std::string story =
      "Hey Pim! You are new in this cubic town.You need gems to survive but  naughty pimmies will "
      "tease you. You are beginner. Lets do some practice to survive..Go!";
  ASSERT_EQ(story.size(), 157u);
  // A wait ends in the first frame at or past its end, so each prefix stays 0.0445 s rounded up
  // to whole frames: 3 frames at 60 frames a second, 0.0445 s to within 2 ms at 500.
  for (float frame : {1.0f / 60, 0.002f}) {
    SCOPED_TRACE(frame);
    LevelWorld w({.firstRun = true});
    w.StartLevel();
    std::vector<std::string> shown;
    std::vector<double> when;
    double opened = -1;
    double closed = -1;
    for (int f = 0; f < int(12 / frame) && closed < 0; ++f) {
      w.engine.Frame(frame);
      const double now = w.engine.GetTime().GameTime();
      if (w.textBox->ActiveSelf() && opened < 0) opened = now;
      if (!w.textBox->ActiveSelf() && opened >= 0) closed = now;
      if (opened >= 0 && closed < 0 && (shown.empty() || shown.back() != w.tutLabel->text)) {
        shown.push_back(w.tutLabel->text);
        when.push_back(now);
      }
    }
    ASSERT_EQ(shown.size(), 157u) << "prefixes of 0 to 156 characters";
    for (std::size_t k = 0; k < shown.size(); ++k) ASSERT_EQ(shown[k], story.substr(0, k)) << k;
    EXPECT_NEAR(opened, 1.5, frame + kTimeTolerance);
    // The routine reaches the end after the frame's own update, which hides the box a frame
    // later.
    when.push_back(closed - frame);
    for (std::size_t k = 0; k + 1 < when.size(); ++k) {
      const double held = when[k + 1] - when[k];
      ASSERT_GE(held, 0.0445 - kTimeTolerance) << "prefix " << k;
      ASSERT_LE(held, 0.0445 + frame + kTimeTolerance) << "prefix " << k;
    }
    EXPECT_EQ(FieldAccess::Get(*w.gui, "i"), 157);
    EXPECT_EQ(w.VoicePlays(kStory), 1);
  }
}

TEST(TutorialSteering, ATouchShowsThePromptAndTheFirstSteeringHidesItWithOneVoiceLine) {
  FirstRun w;
  w.pad->SetTouches(1);
  w.Run(2);
  EXPECT_TRUE(w.PromptShown(0));
  EXPECT_EQ(w.VoicePlays(kSteered), 0);
  w.pad->SetAxis(InputAxis::Horizontal, 1);
  w.Run(2);
  EXPECT_TRUE(GUIManager::moveJoy);
  EXPECT_FALSE(w.PromptShown(0));
  EXPECT_EQ(w.VoicePlays(kSteered), 1);
  w.Run(30);
  EXPECT_EQ(w.VoicePlays(kSteered), 1) << "further steering plays nothing";
}

TEST(TutorialSteering, ASecondFirstRunInTheProcessHearsTheSteeringLineAtOnce) {
  FirstRun w;
  GUIManager::moveJoy = true;  // steered in an earlier visit; nothing clears it
  w.RunSteps(1);
  EXPECT_EQ(w.VoicePlays(kSteered), 1);
  EXPECT_FALSE(w.PromptShown(0));
}

TEST(TutorialProbe, FacingThePushableThenJumpingMarksTheJumpAndUntagsIt) {
  FirstRun w;
  w.Face(0);
  LogCapture log;
  w.RunSteps(3);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "raycast"));
  EXPECT_TRUE(w.PromptShown(1));
  EXPECT_EQ(w.VoicePlays(kFacing), 1) << "once, however long it is faced";
  w.Face(90);  // a platform, which hides nothing
  w.RunSteps(1);
  w.Face(0);
  w.RunSteps(1);
  EXPECT_EQ(w.VoicePlays(kFacing), 2) << "the platform's line, not the pushable's again";
  w.Jump();
  EXPECT_TRUE(w.JumpTo());
  EXPECT_FALSE(w.PromptShown(1));
  EXPECT_EQ(w.VoicePlays(kWow), 1);
  EXPECT_EQ(w.Spot("Pushable").tag, "Untagged");
}

TEST(TutorialProbe, IgnoresWhatIsOutOfReachOrBehind) {
  struct Case {
    const char* name;
    float heading;
  };
  // The far pushable stands 9 m away; behind the player (heading 180 + 0) is the checkpoint's
  // side, and the pushable is at its back.
  const Case cases[] = {{"a pushable 9 m away", 135}, {"a pushable behind", 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FirstRun w;
    w.Face(c.heading);
    w.Jump();
    w.RunSteps(3);
    EXPECT_FALSE(w.JumpTo());
    EXPECT_FALSE(w.PromptShown(1));
    EXPECT_EQ(w.VoicePlays(kFacing), 0);
    EXPECT_EQ(w.Spot("Pushable").tag, "Pushable");
    EXPECT_EQ(w.Spot("Far Pushable").tag, "Pushable");
  }
}

TEST(TutorialProbe, EachMovingPlatformFacedPlaysItsLineOnceAndIsUntagged) {
  FirstRun w;
  for (auto [name, heading, plays] : {std::tuple{"Platform A", 90.0f, 1}, std::tuple{"Platform B", -45.0f, 2}}) {
    SCOPED_TRACE(name);
    w.Face(heading);
    w.RunSteps(3);
    EXPECT_EQ(w.Spot(name).tag, "Untagged");
    EXPECT_TRUE(w.PromptShown(1));
    EXPECT_EQ(w.VoicePlays(kFacing), plays);
  }
}

TEST(TutorialProbe, AFacedHazardIsUntaggedAndItsLinePlaysOneStepLater) {
  FirstRun w;
  for (auto [name, heading, plays] : {std::tuple{"Hazard A", -90.0f, 1}, std::tuple{"Hazard B", 45.0f, 2}}) {
    SCOPED_TRACE(name);
    w.Face(heading);
    w.RunSteps(1);
    EXPECT_EQ(w.Spot(name).tag, "Untagged");
    EXPECT_EQ(w.VoicePlays(kHazard), plays - 1) << "not in the step that faced it";
    w.RunSteps(1);
    EXPECT_EQ(w.VoicePlays(kHazard), plays);
    w.RunSteps(5);
    EXPECT_EQ(w.VoicePlays(kHazard), plays);
  }
}

TEST(TutorialProbe, FacingTheCheckpointShowsItsPromptAndCompletesNothing) {
  FirstRun w;
  w.Face(180);
  w.RunSteps(3);
  EXPECT_TRUE(w.PromptShown(3));
  EXPECT_EQ(w.Spot("Checkpoint").tag, "Respawn");
  EXPECT_FALSE(GUIManager::isCheck);
}

TEST(TutorialPickup, APickupWithTwoGemsPlaysTheLineOnceAndHidesTheJumpPrompt) {
  FirstRun w;
  w.Face(0);
  w.RunSteps(1);
  ASSERT_TRUE(w.PromptShown(1));
  GUIManager::onFloor = true;
  w.gui->coinsCollected = 1;
  w.Face(-135);  // nothing there
  w.RunSteps(2);
  EXPECT_EQ(w.VoicePlays(kWow), 0) << "one gem is not enough";
  w.gui->coinsCollected = 2;
  w.RunSteps(2);
  EXPECT_FALSE(w.PromptShown(1));
  EXPECT_EQ(w.VoicePlays(kWow), 1);
  EXPECT_FALSE(w.JumpTo()) << "whether or not the pushable step was done";
  w.RunSteps(10);
  EXPECT_EQ(w.VoicePlays(kWow), 1);
}

TEST(TutorialCompletion, NeedsTheCheckpointThePickupAndTheJump) {
  struct Case {
    const char* name;
    bool check, floor, jump;
    bool completes;
  };
  const Case cases[] = {
      {"all three", true, true, true, true},
      {"no checkpoint", false, true, true, false},
      {"no pickup", true, false, true, false},
      {"no jump", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FirstRun w;
    GUIManager::isCheck = c.check;
    GUIManager::onFloor = c.floor;
    FieldAccess::Set(*w.gui, "jumpTo", c.jump);
    w.Run(8 * 60);
    EXPECT_EQ(w.VoicePlays(kCompleted), c.completes ? 1 : 0);
    EXPECT_EQ(w.Stored().IsFirstRun(), !c.completes);
    EXPECT_EQ(w.levelArea->ActiveSelf(), c.completes);
  }
}

TEST(TutorialCompletion, LaunchesThenHandsOverToPlayInTheLevelArea) {
  FirstRun w;
  w.chase->distance = 7;
  w.chase->height = 4;
  w.Face(0);
  w.Jump();
  ASSERT_TRUE(w.JumpTo());
  GUIManager::isCheck = true;
  w.pad->SetAxis(InputAxis::Horizontal, 0);
  w.gui->coinsCollected = 1;
  w.health->currentHealth = 2;
  // The player's first stay in a "Pickup" trigger volume.
  GUIManager::onFloor = true;
  w.RunSteps(1);
  const double completed = w.Now();
  EXPECT_EQ(w.VoicePlays(kCompleted), 1);
  EXPECT_EQ(w.Stored().Store().GetString("firsttime"), "false");
  // The practice is over: facing the platform now does nothing.
  w.Face(90);
  w.RunSteps(3);
  EXPECT_EQ(w.Spot("Platform A").tag, "MovingPlatform");

  // 4 s later the launch: up at 10 m/s, the camera close, the enemies still.
  ASSERT_TRUE(w.RunUntil([&] { return GUIManager::tutComplete; }, 5 * 60));
  EXPECT_NEAR(w.Now() - completed, 4, test::kFrame + kTimeTolerance);
  EXPECT_EQ(w.VoicePlays(kLaunch), 1);
  EXPECT_EQ(w.chase->distance, 3);
  EXPECT_EQ(w.chase->height, 0);
  w.RunSteps(1);
  EXPECT_GT(w.player->Object().GetComponent<RigidBody>()->Velocity().y, 8);
  EXPECT_TRUE(w.tutorialArea->ActiveSelf());

  // 2 s after that, play.
  ASSERT_TRUE(w.RunUntil([&] { return !GUIManager::tutComplete; }, 3 * 60));
  EXPECT_NEAR(w.Now() - completed, 6, test::kFrame + kTimeTolerance);
  EXPECT_TRUE(w.levelArea->ActiveSelf());
  EXPECT_FALSE(w.tutorialArea->ActiveSelf());
  const Vec3 at = w.player->Object().transform.Position();
  EXPECT_TRUE(glm::length(at - Vec3(5, 0.05f, 5)) < 0.05f || glm::length(at - Vec3(-5, 0.05f, 5)) < 0.05f);
  EXPECT_EQ(w.chase->distance, 15);
  EXPECT_EQ(w.chase->height, 10);
  EXPECT_TRUE(w.music->IsPlaying());
  EXPECT_TRUE(w.topPanel->ActiveSelf());
  EXPECT_TRUE(w.darkScene->ActiveSelf());
  EXPECT_EQ(w.ActiveGems(), 10);
  w.Run(1);
  EXPECT_EQ(w.gemText->text, "0/10");
  EXPECT_EQ(w.checkpointText->text, "0/4");
  EXPECT_EQ(w.healthText->text, "15");
  EXPECT_LT(FieldAccess::Get(*w.gui, "timeLeft").get<float>(), 1000 - 6) << "the timer ran on";
}

TEST(TutorialContinue, ARewardedContinueGoesBackToTheTutorialsStartUntilPlayBegins) {
  FirstRun w;
  w.player->Object().transform.SetPosition(kSpawDemo + Vec3(3, 0, 3));
  AdsManager::adSeen = true;
  w.Run(1);
  test::ExpectNear(w.player->Object().transform.Position(), kSpawDemo, 0.05f);
  EXPECT_TRUE(w.tutorialArea->ActiveSelf());

  // After the hand-over, a continue uses the level's spawn points again.
  FieldAccess::Set(*w.gui, "jumpTo", true);
  GUIManager::isCheck = GUIManager::onFloor = true;
  ASSERT_TRUE(w.RunUntil([&] { return w.levelArea->ActiveSelf(); }, 7 * 60));
  w.player->Object().transform.SetPosition(kSpawDemo);
  AdsManager::adSeen = true;
  w.Run(1);
  const Vec3 at = w.player->Object().transform.Position();
  EXPECT_TRUE(glm::length(at - Vec3(5, 0.05f, 5)) < 0.05f || glm::length(at - Vec3(-5, 0.05f, 5)) < 0.05f);
}

TEST(TutorialOutsideTheFirstRun, ThePhysicsStepDoesNothing) {
  LevelWorld w;
  w.StartLevel();
  LogCapture log;
  w.pad->SetTouches(1);
  w.Face(0);
  w.player->Object().transform.SetPosition(kSpawDemo);
  w.tutorialArea->SetActive(true);
  w.pad->Tap(InputButton::Jump);
  w.RunSteps(3);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "raycast"));
  EXPECT_FALSE(w.PromptShown(0));
  EXPECT_FALSE(w.PromptShown(1));
  EXPECT_EQ(w.Spot("Pushable").tag, "Pushable");
  EXPECT_FALSE(w.textBox->ActiveSelf());
}

}  // namespace
}  // namespace ct
