// Footsteps: the shipped player pats the ground once a stride while it runs on it, and stays
// silent standing, in the air, or carried by a moving platform.

#include "player/Footsteps.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "support/PlayerFixture.h"

namespace ct::test {
namespace {

// Plays the shipped player through short runs and compares the step sounds in the audio record
// with the distance covered. A frame hook adds up that distance independently of Footsteps, so the
// two counts check each other. The record is cleared once the player has settled or left the
// ground, which limits it to the stretch under test. The last test takes PlayerMove away and
// expects an error and silence.
enum class Ground { Floor, None, MovingPlatform };

std::vector<SoundRecord> StepsPlayed(const AudioSystem& audio) {
  std::vector<SoundRecord> steps;
  for (const SoundRecord& r : audio.Record()) {
    // `rfind` from position 0 matches only at the start of the clip's path, so jump and landing
    // sounds are left out.
    if (r.kind == SoundEventKind::Play && r.clip.rfind("sounds/player/step-", 0) == 0) steps.push_back(r);
  }
  return steps;
}

TEST(Footsteps, PlayOnceAStrideWhileRunningOnTheGround) {
  struct Case {
    const char* name;
    Ground ground;
    float steer;
  };
  const std::vector<Case> cases = {
      {"running on the ground", Ground::Floor, 1},
      {"running slowly on the ground", Ground::Floor, 0.4f},
      {"standing on the ground", Ground::Floor, 0},
      {"steering while falling", Ground::None, 1},
      {"standing on a moving platform", Ground::MovingPlatform, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    if (c.ground == Ground::Floor) StaticBox(w.Scene(), "Floor", {0, -0.5f, 0}, {400, 1, 400});
    if (c.ground == Ground::MovingPlatform) {
      SceneObject& carrier = Place(w.Scene(), "Carrier", {0, -0.25f, 0});
      carrier.tag = "MovingPlatform";
      // The carrier moves the player at about 3 m/s without any steering, so silence here depends
      // on subtracting the platform's speed.
      carrier.AddComponent<TestCarrier>().velocity = {3, 0, 0};
      carrier.AddComponent<BoxCollider>().size = {60, 0.5f, 60};
    }
    w.Camera(0);
    PlayerMove& p = w.Player();
    Footsteps& feet = *p.Object().GetComponent<Footsteps>();
    w.Run(30);
    w.audio->ClearRecord();

    // Count the metres run on the ground, relative to what carries the player, as the
    // footsteps should.
    float run = 0;
    w.hooks->everyFrame = [&] {
      Vec3 v = p.Object().GetComponent<RigidBody>()->Velocity() - p.MovingObjSpeed();
      const float speed = glm::length(Vec3(v.x, 0, v.z));
      if (p.Grounded() && speed >= feet.minSpeed) run += speed * w.engine.GetTime().DeltaTime();
    };
    w.pad->SetAxis(InputAxis::Vertical, c.steer);
    w.Run(180);

    std::vector<SoundRecord> steps = StepsPlayed(*w.audio);
    // The component counts from its creation, the record only from the clearing, so equality also
    // means that no step was played while settling.
    EXPECT_EQ(int(steps.size()), feet.StepsPlayed());
    // The first step comes half a stride into the run.
    const int expected = run < feet.strideLength / 2 ? 0 : int((run + feet.strideLength / 2) / feet.strideLength);
    EXPECT_NEAR(double(steps.size()), double(expected), 1.0) << "ran " << run << " m";
    // The comparison above would also hold if neither count moved, so a full run must reach a
    // minimum.
    if (c.steer == 1 && c.ground == Ground::Floor) {
      EXPECT_GE(steps.size(), 8u);
    }
    // The tolerance of one would let a single stray step through, so these cases demand none.
    if (c.steer == 0 || c.ground == Ground::None) {
      EXPECT_TRUE(steps.empty());
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].clip, i % 2 == 0 ? "sounds/player/step-1.wav" : "sounds/player/step-2.wav");
      EXPECT_TRUE(steps[i].oneShot);
      EXPECT_FLOAT_EQ(steps[i].volume, feet.volume01);
    }
  }
}

TEST(Footsteps, StepsStopInTheAirAndStartAgainHalfAStrideAfterLanding) {
  PlayerWorld w;
  StaticBox(w.Scene(), "Floor", {0, -0.5f, 0}, {400, 1, 400});
  w.Camera(0);
  PlayerMove& p = w.Player();
  w.Run(30);
  w.pad->SetAxis(InputAxis::Vertical, 1);
  w.Run(90);
  w.pad->Tap(InputButton::Jump);
  ASSERT_TRUE(w.RunUntil([&] { return !p.Grounded(); }, 20));
  w.audio->ClearRecord();
  ASSERT_TRUE(w.RunUntil([&] { return p.Grounded(); }, 120));
  // Covers the flight and the frame of landing: touching down is not itself a step.
  EXPECT_TRUE(StepsPlayed(*w.audio).empty());
  const double landed = w.engine.GetTime().GameTime();
  ASSERT_TRUE(w.RunUntil([&] { return !StepsPlayed(*w.audio).empty(); }, 60));
  // Running at about 9 m/s, half of a 2.2 m stride takes about 0.12 s.
  EXPECT_NEAR(StepsPlayed(*w.audio).front().gameTime - landed, 0.12, 0.06);
}

TEST(Footsteps, WithoutAPlayerMoveSaySoAndStaySilent) {
  PlayerWorld w;
  SceneObject& o = Place(w.Scene(), "Walker", Vec3(0));
  // The body moves and a clip is assigned below, so neither a lack of speed nor an empty list
  // accounts for the silence.
  o.AddComponent<RigidBody>().SetVelocity({5, 0, 0});
  // Capture starts before the component is added, so an error logged while adding it is caught
  // too.
  LogCapture log;
  Footsteps& feet = o.AddComponent<Footsteps>();
  feet.steps = {SoundClip{"sounds/player/step-1.wav"}};
  w.Run(60);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Footsteps: no PlayerMove on this object, so no footsteps"));
  EXPECT_EQ(feet.StepsPlayed(), 0);
}

}  // namespace
}  // namespace ct::test
