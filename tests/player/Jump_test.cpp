// Jumping: the three-step chain and its restart after standing still, the press remembered
// from the air, jumping while moving down, the jump and landing sounds, and landing from a fall:
// no sinking into the floor, and a chained jump made on touching down rising as far as ever.

#include <gtest/gtest.h>

#include "support/PlayerFixture.h"

namespace ct::test {
namespace {

constexpr float kLaunch = 0.05f;
constexpr float kHeight = 1e-3f;
// How far the feet may end inside the floor on landing: well below what a player could see.
constexpr float kSink = 0.005f;
// What gravity takes off in the step that launches a jump.
constexpr float kStepLoss = kGravity * kStep;

RigidBody& BodyOf(PlayerMove& p) { return *p.Object().GetComponent<RigidBody>(); }

/// Feet height above the floor (the capsule is 2 m tall, the floor's top at 0).
float Feet(PlayerMove& p) { return p.GetTransform().Position().y - 1; }

/// The highest point, over the start, of a body launched at `speed` m/s up: each step adds
/// gravity to the velocity, then moves by it, so after n steps it has risen
/// n·dt·speed − g·dt²·n(n+1)/2.
float SteppedRise(float speed) {
  float top = 0;
  for (int n = 1; float(n) * kGravity * kStep < speed + kGravity * kStep; ++n) {
    const float rise = float(n) * kStep * speed - kGravity * kStep * kStep * float(n * (n + 1)) / 2;
    top = std::max(top, rise);
  }
  return top;
}

/// A 1 kg player on a large floor with jump impulses of 13, 16 and 19, so that every launch
/// speed tells which jump of the chain it was.
PlayerMove& ChainPlayer(PlayerWorld& w) {
  StaticBox(w.Scene(), "Floor", {0, -0.5f, 0}, {100, 1, 100});
  w.Camera(0);
  PlayerMove& p = w.Player();
  BodyOf(p).mass = 1;
  p.jumpForce = {0, 13, 0};
  p.secondJumpForce = {0, 16, 0};
  p.thirdJumpForce = {0, 19, 0};
  return p;
}

TEST(JumpChain, ChainsWithinJumpDelayAndRestartsAfterStanding) {
  struct Case {
    const char* name;
    // Frames the test waits on the ground after landing before it presses "Jump" (the press
    // reads in the frame after): the jump is made with (wait + 2) / 60 s on the ground.
    std::vector<int> waits;
    std::vector<float> impulses;
  };
  const std::vector<Case> cases = {
      {"every jump right after landing", {0, 0, 0, 0}, {13, 16, 19, 19, 19}},
      {"a pause after the second", {0, 10, 0}, {13, 16, 13, 16}},
      {"a pause after the third", {0, 0, 10, 0}, {13, 16, 19, 13, 16}},
      {"the last frame inside jumpDelay", {3, 3}, {13, 16, 19}},
      {"the first frame past jumpDelay", {4, 4}, {13, 13, 13}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    PlayerMove& p = ChainPlayer(w);
    w.Run(60);

    std::vector<float> launches;
    float fastestUp = 0;
    bool wasGrounded = true;
    int sinceLanding = -1;
    std::size_t next = 0;
    w.hooks->everyFrame = [&] {
      fastestUp = std::max(fastestUp, BodyOf(p).Velocity().y);
      if (p.Grounded() && !wasGrounded) {
        launches.push_back(fastestUp + kStepLoss);
        fastestUp = 0;
        sinceLanding = 0;
      } else if (sinceLanding >= 0) {
        ++sinceLanding;
      }
      wasGrounded = p.Grounded();
      if (next < c.waits.size() && sinceLanding == c.waits[next]) {
        w.pad->Tap(InputButton::Jump);
        ++next;
        sinceLanding = -1;
      }
    };
    w.pad->Tap(InputButton::Jump);
    w.RunUntil([&] { return launches.size() == c.impulses.size(); }, 2000);
    ASSERT_EQ(launches.size(), c.impulses.size());
    for (std::size_t i = 0; i < launches.size(); ++i) {
      EXPECT_NEAR(launches[i], c.impulses[i], kLaunch) << "jump " << i + 1;
    }
  }
}

TEST(JumpBuffer, RemembersAPressJustBeforeLanding) {
  struct Case {
    const char* name;
    int lead;  // frames between the press and the first frame on the ground; -1: no press
    bool jumps;
  };
  // jumpLeniancy is 0.17 s: ten frames (0.167 s) are inside it, eleven are not.
  const std::vector<Case> cases = {
      {"pressed 0.1 s before", 6, true},
      {"pressed ten frames before", 10, true},
      {"pressed eleven frames before", 11, false},
      {"pressed 0.2 s before", 12, false},
      {"never pressed", -1, false},
  };
  // Where the player first stands, dropped from 3 m without any press.
  int64_t landing = 0;
  {
    PlayerWorld w;
    PlayerMove& p = ChainPlayer(w);
    p.GetTransform().SetPosition({0, 4, 0});
    ASSERT_TRUE(w.RunUntil([&] { return p.Grounded(); }));
    landing = w.engine.GetTime().FrameCount();
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    PlayerMove& p = ChainPlayer(w);
    p.GetTransform().SetPosition({0, 4, 0});
    w.hooks->everyFrame = [&] {
      // A tap made in this frame reads in the next one.
      if (c.lead >= 0 && w.engine.GetTime().FrameCount() == landing - c.lead - 1) {
        w.pad->Tap(InputButton::Jump);
      }
    };
    w.RunUntil([&] { return p.Grounded(); });
    EXPECT_EQ(w.engine.GetTime().FrameCount(), landing);
    w.RunSteps(1);
    if (c.jumps) {
      // Made on landing, within jumpDelay: the second jump of a chain.
      EXPECT_NEAR(BodyOf(p).Velocity().y + kStepLoss, 16, kLaunch);
    } else {
      EXPECT_LT(BodyOf(p).Velocity().y, 1);
    }
  }
}

TEST(JumpBuffer, AStandingStartNeverJumpsByItself) {
  struct Case {
    const char* name;
    bool tapAtStart;
    int launches;
  };
  const std::vector<Case> cases = {
      {"no press", false, 0},
      {"one press in the first frames", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    PlayerMove& p = ChainPlayer(w);
    if (c.tapAtStart) w.pad->Tap(InputButton::Jump);
    int launches = 0;
    bool rising = false;
    w.hooks->everyFrame = [&] {
      bool up = BodyOf(p).Velocity().y > 5;
      if (up && !rising) ++launches;
      rising = up;
    };
    w.Run(300);
    EXPECT_EQ(launches, c.launches);
  }
}

TEST(JumpWhileFalling, ReachesTheSameHeightAsFromRest) {
  struct Case {
    const char* name;
    float verticalSpeed;  // set in the frame of the jump, before the jump is made
  };
  const std::vector<Case> cases = {{"from rest", 0}, {"moving down", -5}, {"moving up", 3}};
  float restHeight = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    PlayerMove& p = ChainPlayer(w);
    w.Run(60);
    const float start = p.GetTransform().Position().y;
    bool set = false;
    w.hooks->everyFrame = [&] {
      if (!set && w.engine.GetInput().GetButtonDown("Jump")) {
        Vec3 v = BodyOf(p).Velocity();
        BodyOf(p).SetVelocity({v.x, c.verticalSpeed, v.z});
        set = true;
      }
    };
    w.pad->Tap(InputButton::Jump);
    float top = start;
    for (int i = 0; i < 150; ++i) {
      w.Run(1);
      top = std::max(top, p.GetTransform().Position().y);
    }
    ASSERT_TRUE(set);
    if (c.verticalSpeed == 0) {
      restHeight = top - start;
      // 13 m/s up rises about 13² / 2g = 8.6 m.
      EXPECT_NEAR(restHeight, 13 * 13 / (2 * kGravity), 0.2f);
    }
    EXPECT_NEAR(top - start, restHeight, kHeight);
  }
}

TEST(JumpLanding, AFastLandingDoesNotSinkIntoTheFloor) {
  // Dropped from 1 to 12 m in steps of 0.25 m (up to 15 m/s at the floor), the feet never end a
  // step inside it by more than kSink.
  for (float drop = 1; drop <= 12; drop += 0.25f) {
    SCOPED_TRACE(drop);
    PlayerWorld w;
    PlayerMove& p = ChainPlayer(w);
    p.GetTransform().SetPosition({0, 1 + drop, 0});
    float lowest = drop;
    w.hooks->everyStep = [&] { lowest = std::min(lowest, Feet(p)); };
    w.Run(int(60 * std::sqrt(2 * drop / kGravity)) + 60);
    EXPECT_NEAR(Feet(p), 0, kSink);
    EXPECT_GT(lowest, -kSink);
  }
}

TEST(JumpLanding, AChainedJumpPressedOnTouchingDownRisesFromTheFloor) {
  // "Jump" pressed in the frame the feet reach the floor: the next frame makes the second jump
  // of the chain (16 m/s up on a 1 kg body), from the floor, and it peaks at the stepped
  // free-fall height over it.
  for (float drop : {3.0f, 5.0f, 7.5f, 9.0f, 11.25f}) {
    SCOPED_TRACE(drop);
    PlayerWorld w;
    PlayerMove& p = ChainPlayer(w);
    p.GetTransform().SetPosition({0, 1 + drop, 0});
    bool pressed = false;
    float launchFeet = 0, top = -1;
    bool launched = false;
    w.hooks->everyFrame = [&] {
      if (!pressed && Feet(p) < kSink) {
        w.pad->Tap(InputButton::Jump);
        pressed = true;
      } else if (pressed && !launched && w.engine.GetInput().GetButtonDown("Jump")) {
        // Runs just before the player's own frame update makes the jump.
        launchFeet = Feet(p);
        launched = true;
      }
    };
    w.hooks->everyStep = [&] {
      if (launched) top = std::max(top, Feet(p));
    };
    w.Run(int(60 * std::sqrt(2 * drop / kGravity)) + 150);
    ASSERT_TRUE(launched);
    EXPECT_EQ(p.LastJumpOfChain(), 1);
    EXPECT_NEAR(launchFeet, 0, kSink);
    EXPECT_NEAR(top, SteppedRise(16), kSink);
  }
}

TEST(JumpSounds, JumpAtFullVolumeLandingLouderTheFasterTheFall) {
  struct Case {
    const char* name;
    float dropHeight;  // of the feet above the floor, metres
    bool jump;
  };
  const std::vector<Case> cases = {
      {"landing from 3 m", 3, false},
      {"landing from 12 m", 12, false},
      {"a jump from standing", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    PlayerMove& p = ChainPlayer(w);
    p.GetTransform().SetPosition({0, 1 + c.dropHeight, 0});
    // The vertical speed in the frame that first sees the ground, when the landing sound starts.
    float landingSpeed = 0;
    bool wasGrounded = false;
    w.hooks->everyFrame = [&] {
      if (p.Grounded() && !wasGrounded) landingSpeed = BodyOf(p).Velocity().y;
      wasGrounded = p.Grounded();
    };
    w.Run(c.jump ? 60 : 150);
    if (c.jump) {
      w.audio->ClearRecord();
      w.pad->Tap(InputButton::Jump);
      w.Run(30);
    }
    std::vector<SoundRecord> plays;
    for (const SoundRecord& r : w.audio->Record()) {
      if (r.kind == SoundEventKind::Play) plays.push_back(r);
    }
    ASSERT_EQ(plays.size(), 1u);
    if (c.jump) {
      EXPECT_EQ(plays[0].clip, "sounds/player/jump.wav");
      EXPECT_EQ(plays[0].volume, 1);
    } else {
      EXPECT_EQ(plays[0].clip, "sounds/player/land.wav");
      EXPECT_LT(landingSpeed, -3);
      EXPECT_NEAR(plays[0].volume, -landingSpeed / 40, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace ct::test
