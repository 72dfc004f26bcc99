// Carrying and pushing: the grab box's repair, lifting a pickup (hold position, free-space test,
// lighter mass with its clamp, sound) and throwing it, the wait before taking again, holding a
// pushable (joint limits, no steering turn, facing it, a second press, release, breaking), letting
// go of an object that is gone or retagged, the animator's parameters, and the dying player's
// throw.

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/ExpectVec.h"

namespace ct::test {
namespace {

constexpr float kAt = 0.02f;
constexpr float kMassTolerance = 1e-5f;
// One physics step of gravity acts on a thrown body before its velocity is read.
constexpr float kThrowTolerance = 0.25f;
const std::string kCantLift =
    "Can't lift object here. If nothing is above the player, make sure triggers are set to layer "
    "index 2 (ignore raycast by default)";
const std::string kBroke =
    "'Pushable' object dropped because the 'holdingBreakForce' or 'holdingBreakTorque' was "
    "exceeded";
const std::string kPickUpClip = "sounds/player/pickup.wav";
const std::string kThrowClip = "sounds/player/throw.wav";

/// A floor, a camera, and a player built in code (2 m capsule, 1 kg, feet at the origin,
/// facing +z) carrying Throwing with a grab box like the template's, which `configure` may
/// change before the player's creation runs.
struct CarryWorld : CombatWorld {
  explicit CarryWorld(const std::function<void(Throwing&)>& configure = {}, Quat facing = IdentityRotation()) {
    Floor(Scene());
    Camera();
    player = &BarePlayer({0, 0, 0}, {{0, -0.5f, 0}}, [&](PlayerMove& m) {
      m.GetTransform().SetRotation(facing);
      SceneObject& box = Place(Scene(), "Grab Box", Vec3(0), IdentityRotation(), &m.Object());
      box.layer = kIgnoreQueriesLayer;
      box.transform.SetLocalPosition({0, 0, 0.5f});
      box.AddComponent<BoxCollider>().isTrigger = true;
      throwing = &m.Object().AddComponent<Throwing>();
      throwing->grabBox = &box;
      if (configure) configure(*throwing);
    });
    Run(10);
  }

  /// A 1 m box body with a box mesh, tagged `tag`, just ahead of the player: inside the grab
  /// box, clear of the capsule.
  SceneObject& Crate(std::string tag, float mass = 1, Vec3 at = {0, 0.5f, 1.05f}) {
    RigidBody& body = BoxBody(Scene(), tag + " Crate", at, Vec3(1), mass);
    body.Object().tag = std::move(tag);
    body.Object().AddComponent<MeshRenderer>();
    return body.Object();
  }

  /// Holds "Grab" until something is held (at most a second); whether it was.
  bool HoldGrabUntilTaken() {
    pad->Hold(InputButton::Grab, true);
    return RunUntil([&] { return throwing->heldObj.Get() != nullptr; }, 60);
  }

  RigidBody& Body(SceneObject& o) { return *o.GetComponent<RigidBody>(); }
  double Now() { return engine.GetTime().GameTime(); }

  PlayerMove* player = nullptr;
  Throwing* throwing = nullptr;
};

TEST(Throwing, MakesAGrabBoxWhenNoneIsGiven) {
  const std::string kMade =
      "No grabBox object assigned to 'Throwing' script, one has been created and assigned for you";
  for (bool given : {false, true}) {
    SCOPED_TRACE(given ? "given" : "missing");
    PlayerWorld w;
    Floor(w.Scene());
    LogCapture log;
    SceneObject* mine = nullptr;
    PlayerMove& p = w.BarePlayer({0, 0, 0}, {{0, -0.5f, 0}}, [&](PlayerMove& m) {
      Throwing& t = m.Object().AddComponent<Throwing>();
      if (given) {
        mine = &Place(w.Scene(), "Mine", Vec3(0), IdentityRotation(), &m.Object());
        t.grabBox = mine;
      }
    });
    const Throwing& t = *p.Object().GetComponent<Throwing>();
    SceneObject* box = t.grabBox.Get();
    ASSERT_NE(box, nullptr);
    if (given) {
      EXPECT_EQ(box, mine);
      EXPECT_FALSE(log.Contains(LogLevel::Warning, kMade));
      continue;
    }
    EXPECT_EQ(log.Lines(), (std::vector<LogLine>{{LogLevel::Warning, kMade, box->Path()}}));
    EXPECT_EQ(box->Parent(), &p.Object());
    EXPECT_EQ(box->transform.LocalPosition(), Vec3(0, 0, 0.5f));
    const BoxCollider* c = box->GetComponent<BoxCollider>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isTrigger);
    EXPECT_EQ(c->size, Vec3(1));
  }
}

TEST(Throwing, LiftsAPickupAboveThePlayerLighterAndThrowsItOnTheNextPress) {
  struct Case {
    const char* name;
    float mass, weightChange;
    float carriedMass;  // the clamped factor times the mass
    Vec3 throwForce;
    float heading;      // of the player, degrees
  };
  const std::vector<Case> cases = {
      {"defaults", 10, 0.3f, 3, {0, 5, 7}, 0},
      {"turned, other throw", 2, 0.5f, 1, {1, 3, 4}, 90},
      {"factor 0 clamps to 0.1", 2, 0, 0.2f, {0, 5, 7}, 0},
      {"factor above 1 clamps to 1", 4, 5, 4, {0, 5, 7}, 0},
      {"negative factor clamps to 0.1", 5, -2, 0.5f, {0, 5, 7}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Quat facing = AngleAxis(c.heading, kWorldUp);
    CarryWorld w([&](Throwing& t) {
      t.weightChange = c.weightChange;
      t.throwForce = c.throwForce;
      t.pickUpSound = SoundClip{kPickUpClip};
      t.throwSound = SoundClip{kThrowClip};
    }, facing);
    SceneObject& crate = w.Crate("Pickup", c.mass, facing * Vec3(0, 0.5f, 1.05f));
    const Vec3 feet = w.player->GetTransform().Position() - Vec3(0, 1, 0);
    ASSERT_TRUE(w.HoldGrabUntilTaken());
    EXPECT_EQ(w.throwing->heldObj.Get(), &crate);
    EXPECT_TRUE(w.throwing->HoldsPickup());
    // Player's half height 1, the box mesh's 0.5, the gap 0.5.
    ExpectNear(w.throwing->HoldPos(), feet + Vec3(0, 1 + 1 + 0.5f + 0.5f, 0), kAt);
    ExpectColor(w.throwing->GizmoColor(), {0, 1, 0, 1});
    EXPECT_NEAR(w.Body(crate).mass, c.carriedMass, kMassTolerance);
    EXPECT_EQ(w.Body(crate).interpolation, RigidBodyInterpolation::Interpolate);
    EXPECT_NE(crate.GetComponent<FixedJoint>(), nullptr);

    // Carried along with the same press held: it stays above the player, not thrown.
    w.Run(30);
    EXPECT_EQ(w.throwing->heldObj.Get(), &crate);
    ExpectNear(crate.transform.Position() - w.player->GetTransform().Position(), {0, 2, 0}, 0.05f);
    w.pad->Hold(InputButton::Grab, false);
    w.Run(3);
    EXPECT_EQ(w.throwing->heldObj.Get(), &crate);

    w.pad->Tap(InputButton::Grab);
    w.Run(1);
    EXPECT_EQ(w.throwing->heldObj.Get(), nullptr);
    EXPECT_FALSE(w.throwing->HoldsPickup());
    EXPECT_NEAR(w.Body(crate).mass, c.mass, kMassTolerance * c.mass);
    EXPECT_EQ(w.Body(crate).interpolation, RigidBodyInterpolation::None);
    const Vec3 before = w.Body(crate).Velocity();
    w.RunSteps(1);
    ExpectNear(w.Body(crate).Velocity() - before, facing * c.throwForce, kThrowTolerance);
    w.Run(1);
    EXPECT_EQ(crate.GetComponent<FixedJoint>(), nullptr);
    EXPECT_EQ(w.Played(), (std::vector<std::string>{kPickUpClip, kThrowClip}));
  }
}

TEST(Throwing, LiftsOnlyWhereThereIsRoomAboveThePlayer) {
  struct Case {
    const char* name;
    bool obstacle, trigger;
    int layer;
    bool lifted;
  };
  const std::vector<Case> cases = {
      {"nothing above", false, false, 0, true},
      {"solid block above", true, false, 0, false},
      {"trigger on the ignored layer", true, true, kIgnoreQueriesLayer, true},
      {"trigger on another layer", true, true, 0, false},
  };
  constexpr int kSteps = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CarryWorld w;
    if (c.obstacle) {
      // Its bottom face 0.3 m above the hold position, within the 0.5 m test radius.
      BoxCollider& block = StaticBox(w.Scene(), "Low Ceiling", {0, 3 + 0.3f + 0.5f, 0}, Vec3(1));
      block.isTrigger = c.trigger;
      block.Object().layer = c.layer;
    }
    SceneObject& crate = w.Crate("Pickup");
    LogCapture log;
    w.pad->Hold(InputButton::Grab, true);
    w.RunSteps(kSteps);
    EXPECT_EQ(w.throwing->heldObj.Get() == &crate, c.lifted);
    if (c.lifted) {
      EXPECT_TRUE(log.Texts(LogLevel::Info).empty());
      continue;
    }
    // Refused again in every physics step while "Grab" is held, and nothing moved.
    EXPECT_GE(log.Texts(LogLevel::Info).size(), std::size_t(kSteps - 1));
    for (const std::string& line : log.Texts(LogLevel::Info)) EXPECT_EQ(line, kCantLift);
    ExpectColor(w.throwing->GizmoColor(), {1, 0, 0, 1});
    EXPECT_NEAR(w.Body(crate).mass, 1, kMassTolerance);
    EXPECT_LT(crate.transform.Position().y, 0.6f);
  }
}

TEST(Throwing, TheDebugOverlayShowsTheLastLiftTestAtTheHoldPosition) {
  struct Case {
    const char* name;
    bool ceiling;
    Color color;  // transparent: nothing drawn
  };
  const Case cases[] = {
      {"before any test", false, {0, 0, 0, 0}},
      {"room above", false, {0, 1, 0, 1}},
      {"a ceiling in the way", true, {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarryWorld w;
    RenderSystem& render = w.engine.AddSystem(std::make_unique<RenderSystem>(w.engine, RenderSettings{}));
    render.SetDebugDrawOn(true);
    if (c.ceiling) StaticBox(w.Scene(), "Low Ceiling", {0, 3 + 0.3f + 0.5f, 0}, Vec3(1));
    if (c.color.a > 0) {
      w.Crate("Pickup");
      w.pad->Hold(InputButton::Grab, true);
      w.RunSteps(3);
    }
    w.Run(1);
    std::vector<Vec3> onSphere;
    for (const DebugVertex& v : render.DebugShapes().Vertices()) {
      if (v.color == c.color) onSphere.push_back(v.position);
    }
    if (c.color.a == 0) {
      EXPECT_TRUE(onSphere.empty());
      continue;
    }
    ASSERT_FALSE(onSphere.empty());
    for (Vec3 p : onSphere) {
      EXPECT_NEAR(glm::distance(p, w.throwing->HoldPos()), w.throwing->checkRadius, 1e-4f);
    }
  }
}

TEST(Throwing, TakesNothingAgainWithinAFifthOfASecondOfAThrow) {
  CarryWorld w;
  w.Crate("Pickup");
  ASSERT_TRUE(w.HoldGrabUntilTaken());
  w.Run(10);
  w.pad->Hold(InputButton::Grab, false);
  w.Run(1);
  w.pad->Hold(InputButton::Grab, true);
  w.Run(1);
  ASSERT_EQ(w.throwing->heldObj.Get(), nullptr);
  const double thrownAt = w.Now();
  // A second pickup in the grab box at once, with "Grab" still held.
  SceneObject& second = w.Crate("Pickup", 1, {0, 0.5f, 1.05f});
  ASSERT_TRUE(w.RunUntil([&] { return w.throwing->heldObj.Get() != nullptr; }, 60));
  EXPECT_EQ(w.throwing->heldObj.Get(), &second);
  EXPECT_GT(w.Now() - thrownAt, 0.2);
  EXPECT_LT(w.Now() - thrownAt, 0.2 + 2 * kFrame);
}

TEST(Throwing, HoldsAPushableWhereItIsAndBlocksTurningBySteering) {
  CarryWorld w([](Throwing& t) {
    t.holdingBreakForce = 400;
    t.holdingBreakTorque = 300;
  });
  // Slightly to the right, so the player has to turn to face it.
  SceneObject& block = w.Crate("Pushable", 3, {0.3f, 0.5f, 1.05f});
  const Vec3 placed = block.transform.Position();
  ASSERT_TRUE(w.HoldGrabUntilTaken());
  EXPECT_TRUE(w.throwing->HoldsPushable());
  ExpectNear(block.transform.Position(), placed, kAt);
  EXPECT_FLOAT_EQ(w.Body(block).mass, 3);
  const FixedJoint* joint = block.GetComponent<FixedJoint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_FLOAT_EQ(joint->breakForce, 400);
  EXPECT_FLOAT_EQ(joint->breakTorque, 300);
  EXPECT_FLOAT_EQ(w.player->rotateSpeed, 0);

  // Steering sideways neither turns the player towards the steering nor lets go.
  auto facing = [&] { return w.player->GetTransform().Rotation() * kWorldForward; };
  auto facesBlock = [&] {
    const Vec3 toBlock = block.transform.Position() - w.player->GetTransform().Position();
    return glm::dot(glm::normalize(Vec3(toBlock.x, 0, toBlock.z)), facing());
  };
  const float facedAtFirst = facesBlock();
  w.pad->SetAxis(InputAxis::Horizontal, -1);
  w.Run(30);
  EXPECT_LT(glm::dot(facing(), Vec3(-1, 0, 0)), 0.5f);
  w.pad->SetAxis(InputAxis::Horizontal, 0);
  w.Run(60);
  EXPECT_EQ(w.throwing->heldObj.Get(), &block);
  // It turns towards the block; the joint, which keeps the pose of the moment of grabbing,
  // turns the block along a little, so the two settle a few degrees apart.
  EXPECT_GT(facesBlock(), facedAtFirst + 0.005f);

  // A second press (another key or the pad) while "Grab" is held neither throws nor lets go.
  w.pad->Tap(InputButton::Grab);
  w.Run(3);
  EXPECT_EQ(w.throwing->heldObj.Get(), &block);
  EXPECT_EQ(block.GetComponent<FixedJoint>(), joint);
  EXPECT_FLOAT_EQ(w.player->rotateSpeed, 0);

  LogCapture log;
  w.pad->Hold(InputButton::Grab, false);
  w.Run(1);
  EXPECT_EQ(w.throwing->heldObj.Get(), nullptr);
  EXPECT_FALSE(w.throwing->HoldsPushable());
  EXPECT_FLOAT_EQ(w.player->rotateSpeed, 0.7f);
  EXPECT_TRUE(log.Lines().empty());
  w.Run(1);
  EXPECT_EQ(block.GetComponent<FixedJoint>(), nullptr);
}

TEST(Throwing, LetsGoOfAPushableWhenItsJointBreaks) {
  struct Case {
    const char* name;
    float breakForce, breakTorque;
    Vec3 force, torque;  // on the block, every physics step (newtons, newton metres)
    bool breaks;
  };
  const std::vector<Case> cases = {
      {"force under the default limit", 45, 45, {30, 0, 0}, {0, 0, 0}, false},
      {"force over the default limit", 45, 45, {60, 0, 0}, {0, 0, 0}, true},
      {"force under a raised limit", 200, 45, {150, 0, 0}, {0, 0, 0}, false},
      {"force over a raised limit", 200, 45, {250, 0, 0}, {0, 0, 0}, true},
      {"torque under the limit", 1000, 45, {0, 0, 0}, {0, 30, 0}, false},
      {"torque over the limit", 1000, 45, {0, 0, 0}, {0, 60, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CarryWorld w([&](Throwing& t) {
      t.holdingBreakForce = c.breakForce;
      t.holdingBreakTorque = c.breakTorque;
    });
    // The player cannot move, so the joint alone holds the block against the push; the block
    // floats, so no floor takes any of it.
    w.Body(w.player->Object()).constraints = RigidBodyConstraints::FreezeAll;
    SceneObject& block = w.Crate("Pushable", 1, {0, 1, 1.05f});
    w.Body(block).useGravity = false;
    ASSERT_TRUE(w.HoldGrabUntilTaken());
    w.Run(5);
    LogCapture log;
    w.hooks->everyStep = [&] {
      RigidBody* body = block.GetComponent<RigidBody>();
      body->AddForce(c.force);
      body->AddTorque(c.torque);
    };
    w.Run(30);
    EXPECT_EQ(w.throwing->heldObj.Get() == nullptr, c.breaks);
    EXPECT_EQ(log.Contains(LogLevel::Info, kBroke), c.breaks);
    EXPECT_LE(log.Lines().size(), std::size_t(1));
    EXPECT_FLOAT_EQ(w.player->rotateSpeed, c.breaks ? 0.7f : 0.0f);
  }
}

TEST(Throwing, LetsGoWhenTheHeldObjectIsGoneOrRetagged) {
  struct Case {
    const char* name;
    const char* tag;
    std::function<void(SceneObject&)> change;
    std::function<void(PlayerWorld&)> letGo;  // what the player does afterwards
    bool thrown;                              // with its sound
  };
  auto release = [](PlayerWorld& w) { w.pad->Hold(InputButton::Grab, false); w.Run(2); };
  auto pressAgain = [](PlayerWorld& w) {
    w.pad->Hold(InputButton::Grab, false);
    w.Run(2);
    w.pad->Tap(InputButton::Grab);
    w.Run(2);
  };
  auto idle = [](PlayerWorld& w) { w.Run(2); };
  const std::vector<Case> cases = {
      {"pushable destroyed", "Pushable", [](SceneObject& o) { o.GetScene().Destroy(o); }, idle, false},
      {"pickup destroyed", "Pickup", [](SceneObject& o) { o.GetScene().Destroy(o); }, idle, false},
      {"pushable retagged, then released", "Pushable", [](SceneObject& o) { o.tag = "Untagged"; }, release, false},
      {"pickup retagged, then pressed", "Pickup", [](SceneObject& o) { o.tag = "Untagged"; }, pressAgain, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CarryWorld w([](Throwing& t) { t.throwSound = SoundClip{kThrowClip}; });
    SceneObject& held = w.Crate(c.tag, 2);
    // A destroyed crate is freed at the end of its frame; only the handle may be asked then.
    const Handle<SceneObject> stillThere = &held;
    ASSERT_TRUE(w.HoldGrabUntilTaken());
    w.Run(10);
    LogCapture log;
    c.change(held);
    w.Run(1);
    c.letGo(w);
    EXPECT_EQ(w.throwing->heldObj.Get(), nullptr);
    EXPECT_FALSE(w.throwing->HoldsPickup());
    EXPECT_FALSE(w.throwing->HoldsPushable());
    EXPECT_FLOAT_EQ(w.player->rotateSpeed, 0.7f);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(w.Played(), c.thrown ? std::vector<std::string>{kThrowClip} : std::vector<std::string>{});
    if (const SceneObject* crate = stillThere.Get()) {
      EXPECT_NEAR(crate->GetComponent<RigidBody>()->mass, 2, kMassTolerance);
      EXPECT_EQ(crate->GetComponent<FixedJoint>(), nullptr);
    }
    // Empty-handed again: a new pickup can be taken.
    w.Run(15);
    SceneObject& next = w.Crate("Pickup");
    EXPECT_TRUE(w.HoldGrabUntilTaken());
    EXPECT_EQ(w.throwing->heldObj.Get(), &next);
  }
}

TEST(Throwing, TellsTheAnimatorWhatItHolds) {
  struct Case {
    const char* name;
    const char* tag;
    bool pickup, pushable;
  };
  const std::vector<Case> cases = {
      {"a pickup", "Pickup", true, false},
      {"a pushable", "Pushable", false, true},
      {"an untagged box", "Untagged", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Animator* animator = nullptr;
    CarryWorld w([&](Throwing& t) {
      animator = &t.Object().AddComponent<Animator>();
      t.animator = animator;
      t.armsAnimationLayer = 2;
    });
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 1);
    w.Crate(c.tag);
    w.pad->Hold(InputButton::Grab, true);
    w.Run(10);
    EXPECT_EQ(animator->GetBool("HoldingPickup"), c.pickup);
    EXPECT_EQ(animator->GetBool("HoldingPushable"), c.pushable);
  }
}

TEST(Throwing, TheShippedPlayersGrabBoxTakesForItAloneAndTheArmsShowWhatIsHeld) {
  struct Case {
    const char* name;
    const char* tag;
    float armsUp;  // least height of the left hand's direction from the shoulder, once taken
  };
  const std::vector<Case> cases = {
      {"lifting: arms above the head", "Pickup", 0.9f},
      {"pushing: arms forward", "Pushable", -0.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    Floor(w.Scene());
    w.Camera();
    LogCapture log;
    PlayerMove& p = w.Player();
    const Throwing& throwing = *p.Object().GetComponent<Throwing>();
    // A kill volume that only the grab box reaches, not the player's capsule.
    SceneObject& kill = Place(w.Scene(), "Kill", {0, 1.5f, 1.1f});
    kill.tag = "ground";
    kill.AddComponent<BoxCollider>().size = Vec3(0.3f);
    kill.GetComponent<BoxCollider>()->isTrigger = true;
    w.Run(20);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(Health::isDeath);

    const Transform& shoulder = *p.GetTransform().Find("Model/Shoulder L");
    auto armDirection = [&] { return shoulder.LocalRotation() * Vec3(0, -1, 0); };
    EXPECT_LT(armDirection().y, -0.99f);
    RigidBody& crate = BoxBody(w.Scene(), "Crate", {0, 0.5f, 1.2f});
    crate.Object().tag = c.tag;
    crate.Object().AddComponent<MeshRenderer>();
    w.pad->Hold(InputButton::Grab, true);
    ASSERT_TRUE(w.RunUntil([&] { return throwing.heldObj.Get() == &crate.Object(); }, 60));
    w.Run(40);
    EXPECT_GT(armDirection().y, c.armsUp);
    EXPECT_GT(armDirection().z, -0.1f);
    w.pad->Hold(InputButton::Grab, false);
    w.Run(2);
    if (std::string(c.tag) == "Pickup") w.pad->Tap(InputButton::Grab);
    w.Run(60);
    EXPECT_EQ(throwing.heldObj.Get(), nullptr);
    EXPECT_LT(armDirection().y, -0.99f);
  }
}

TEST(Throwing, ADyingPlayerThrowsTheCarriedPickupBeforeTheGameStops) {
  for (const char* tag : {"Pickup", "Pushable"}) {
    SCOPED_TRACE(tag);
    CombatWorld w;
    Floor(w.Scene());
    w.Camera();
    PlayerMove& p = w.Player();
    Throwing& throwing = *p.Object().GetComponent<Throwing>();
    w.Run(10);
    RigidBody& crate = BoxBody(w.Scene(), "Crate", {0, 0.5f, 1.1f}, Vec3(1), 10);
    crate.Object().tag = tag;
    crate.Object().AddComponent<MeshRenderer>();
    w.pad->Hold(InputButton::Grab, true);
    ASSERT_TRUE(w.RunUntil([&] { return throwing.heldObj.Get() != nullptr; }, 60));
    w.Run(10);
    p.Object().GetComponent<Health>()->currentHealth = 0;
    w.Run(1);
    EXPECT_FLOAT_EQ(w.engine.GetTime().TimeScale(), 0);
    EXPECT_TRUE(Health::isDeath);
    if (std::string(tag) == "Pickup") {
      EXPECT_EQ(throwing.heldObj.Get(), nullptr);
      EXPECT_NEAR(crate.mass, 10, 10 * kMassTolerance);
      EXPECT_EQ(crate.Object().GetComponent<FixedJoint>(), nullptr);
    } else {
      // Only carried pickups are thrown; a pushable stays held.
      EXPECT_EQ(throwing.heldObj.Get(), &crate.Object());
    }
  }
}

}  // namespace
}  // namespace ct::test
