// Gems: the repairs at creation (tag, pickup radius), collection by the player's collider with
// its sound and its cap at ten gems per level, the flight towards the player, and that two
// player colliders in one step count one gem.

#include "level_objects/Coin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "front_end/MainMenu.h"
#include "level_flow/GUIManager.h"
#include "level_objects/LevelObjects.h"
#include "level_objects/LevelObjectsFixture.h"
#include "launch/Game.h"
#include "support/ExpectVec.h"

namespace ct::test {
namespace {

// The text contains the object's name, so it matches only while the helper below names its objects
// "Gem".
constexpr const char* kMissingRelayWarning =
    "No pickup radius 'bounds' trigger attached to coin: Gem, one has been added automatically";
constexpr const char* kRetagWarning = "'Coin' script attached to object not tagged 'Coin', tag added automatically";

/// A world with physics and recorded sound, a level controller (not started) to count gems,
/// and a kinematic body tagged "Player" that the test moves.
class GemWorld {
 public:
  // The hero waits at z = -30, well outside the pickup radius of 7 that a gem gets by default, so
  // no gem is attracted before a test moves the player.
  GemWorld() {
    RegisterAllComponents(ComponentRegistry::Global());
    audio = &AddRecordingAudio(engine);
    PhysicsWorld::Of(engine);
    SceneObject& controller = Place(engine.CurrentScene(), "Level", Vec3(0));
    controller.SetActive(false);  // only its counter is used
    gui = &controller.AddComponent<GUIManager>();
    SceneObject& p = Place(engine.CurrentScene(), "Hero", {0, 0, -30});
    p.tag = "Player";
    p.AddComponent<RigidBody>().isKinematic = true;
    p.AddComponent<SphereCollider>().radius = 0.5f;
    player = &p;
  }
  // The level number is static and sets the cap on the count, so the values 0 and 2 used by some
  // cases must not reach the next test.
  ~GemWorld() { MainMenu::currentLvl = 1; }

  /// A gem at `at`, linked to the controller; `configure` runs before its creation.
  Coin& Gem(Vec3 at, const std::function<void(SceneObject&)>& configure = {}) {
    SceneObject& o = Place(engine.CurrentScene(), "Gem", at);
    // The repairs happen when the object becomes active, so everything they inspect has to be in
    // place before SetActive(true).
    o.SetActive(false);
    o.tag = "Coin";
    Coin& c = o.AddComponent<Coin>();
    c.gui = gui;
    c.collectSound.path = "sounds/player/jump.wav";
    // Without a relay added here, creation gives the gem its own "Bounds" child, and the gem then
    // flies to a player within 7 units.
    if (configure) configure(o);
    o.SetActive(true);
    return c;
  }
  void MovePlayer(Vec3 to) { player->transform.SetPosition(to); }
  int Collected() const { return gui->coinsCollected; }

  Engine engine;
  AudioSystem* audio = nullptr;
  GUIManager* gui = nullptr;
  SceneObject* player = nullptr;
};

/// Runs 1/60 s frames until `done` holds, at most 10.
bool RunUntil(Engine& engine, const std::function<bool()>& done) {
  // A frame runs before each check, so a condition that already holds still costs one frame. False
  // after ten frames lets the caller's assertion fail instead of looping for ever.
  for (int f = 0; f < 10; ++f) {
    engine.Frame(kFrame);
    if (done()) return true;
  }
  return false;
}

TEST(Coin, RepairsAtCreation) {
  // Where the test puts a pickup trigger before creation: nowhere, on the gem itself, or on a
  // child object.
  enum class Relay { None, Own, Child };
  struct Case {
    const char* name;
    std::string tag;
    Relay relay;
    std::vector<std::string> warnings;
    bool boundsChild;
  };
  // A "Bounds" child is expected exactly where no relay was supplied, whatever the tag. When both
  // repairs are needed, the tag warning comes first, and the comparison depends on that order.
  const Case cases[] = {
      {"tagged, relay on a child", "Coin", Relay::Child, {}, false},
      {"tagged, relay on itself", "Coin", Relay::Own, {}, false},
      {"tagged, no relay", "Coin", Relay::None, {kMissingRelayWarning}, true},
      {"untagged, relay on a child", "Untagged", Relay::Child, {kRetagWarning}, false},
      {"untagged, no relay", "Untagged", Relay::None, {kRetagWarning, kMissingRelayWarning}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GemWorld w;
    LogCapture log;
    Coin& gem = w.Gem({3, 1, 2}, [&](SceneObject& o) {
      o.tag = c.tag;
      auto relayOn = [&](SceneObject& holder) {
        SphereCollider& s = holder.AddComponent<SphereCollider>();
        s.isTrigger = true;
        // "Enemy" differs from the "Player" that creation writes into a relay it makes itself, so
        // an overwritten list would show.
        holder.AddComponent<TriggerParent>().tagsToCheck = {"Enemy"};
      };
      if (c.relay == Relay::Own) relayOn(o);
      if (c.relay == Relay::Child) relayOn(w.engine.CurrentScene().CreateObject("Radius", &o));
    });
    EXPECT_EQ(log.Texts(LogLevel::Warning), c.warnings);
    EXPECT_EQ(gem.Object().tag, "Coin");
    // Only the Own case puts a sphere on the gem itself; in the others the component must supply
    // the collider as well as make it a trigger.
    EXPECT_TRUE(gem.Object().GetComponent<SphereCollider>()->isTrigger);
    SceneObject* bounds = nullptr;
    for (const auto& child : gem.Object().Children()) {
      if (child->name == "Bounds") bounds = child.get();
    }
    // Checks both directions: a missing child where one is due, and a needless second radius
    // beside a relay the scene already has.
    ASSERT_EQ(bounds != nullptr, c.boundsChild);
    TriggerParent* relay = gem.Object().GetComponentInChildren<TriggerParent>();
    // The search includes the gem's own object, as the case with the relay on itself needs.
    ASSERT_NE(relay, nullptr);
    if (bounds) {
      EXPECT_EQ(bounds->GetComponent<SphereCollider>()->radius, 7);
      EXPECT_TRUE(bounds->GetComponent<SphereCollider>()->isTrigger);
      ExpectNear(bounds->transform.Position(), {3, 1, 2});
      EXPECT_EQ(relay->tagsToCheck, std::vector<std::string>{"Player"});
    } else {
      EXPECT_EQ(relay->tagsToCheck, std::vector<std::string>{"Enemy"}) << "the scene's list stays";
    }
  }
}

TEST(Coin, TheBoundsMadeForAGemCountOnlyThePlayer) {
  GemWorld w;
  Coin& gem = w.Gem({0, 1, 0});
  // Begins far away and is moved in later, so that it enters the radius in the same way as the
  // player does afterwards.
  SceneObject& stranger = Place(w.engine.CurrentScene(), "Crate", {0, 1, -30});
  stranger.AddComponent<RigidBody>().isKinematic = true;
  stranger.AddComponent<SphereCollider>();
  w.engine.Frame(kFrame);
  stranger.transform.SetPosition({4, 1, 0});  // inside the radius, away from the gem itself
  RunFrames(w.engine, 3);
  ExpectNear(gem.GetTransform().Position(), {0, 1, 0});
  // The same spot as the crate, so position cannot explain why the gem now moves.
  w.MovePlayer({4, 1, 0});
  RunFrames(w.engine, 3);
  // The first attracted frame alone covers 3.2/60 of the 4 units, about 0.21, so 0.1 is passed as
  // soon as the flight begins.
  EXPECT_GT(glm::length(gem.GetTransform().Position() - Vec3(0, 1, 0)), 0.1f) << "flies to the player";
}

// The cap applies to the running total and is ten times the level number: 11 gems on level 1 count
// 10, 21 gems on level 2 count 20, and level 0 allows none.
TEST(Coin, CollectedByThePlayersColliderUpToTenPerLevel) {
  struct Case {
    const char* name;
    int level;
    int gems;
    int counted;
  };
  const Case cases[] = {
      {"level 1, three gems", 1, 3, 3},
      {"level 1, the eleventh gem", 1, 11, 10},
      {"level 2, the twenty-first gem", 2, 21, 20},
      {"level 0 counts none", 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GemWorld w;
    MainMenu::currentLvl = c.level;
    std::vector<Handle<SceneObject>> gems;
    // Gems 20 apart lie outside each other's radius of 7, so the player at one gem does not draw
    // the next and they are collected one by one.
    for (int g = 0; g < c.gems; ++g) gems.emplace_back(&w.Gem({float(g) * 20, 1, 40}).Object());
    w.engine.Frame(kFrame);
    // Drops what was recorded before the first pickup, so the plays counted below belong to the
    // collecting.
    w.audio->ClearRecord();
    for (int g = 0; g < c.gems; ++g) {
      w.MovePlayer({float(g) * 20, 1, 40});
      RunFrames(w.engine, 2);
      // A gem over the cap disappears too; only the count stops.
      EXPECT_FALSE(gems[std::size_t(g)]) << "gem " << g << " is gone";
    }
    EXPECT_EQ(w.Collected(), c.counted);
    int plays = 0;
    // Adds 1 for a record that is both a Play and a one-shot, and 0 otherwise.
    for (const SoundRecord& r : w.audio->Record()) plays += r.kind == SoundEventKind::Play && r.oneShot;
    EXPECT_EQ(plays, c.gems) << "every gem sounds, counted or not";
  }
}

TEST(Coin, OtherBodiesAndAMissingControllerLeaveTheCountAlone) {
  GemWorld w;
  Coin& kept = w.Gem({0, 1, 0}, [](SceneObject& o) {
    // A small radius, so only the gem's own trigger matters.
    SceneObject& r = o.GetScene().CreateObject("Radius", &o);
    SphereCollider& s = r.AddComponent<SphereCollider>();
    s.isTrigger = true;
    s.radius = 0.01f;
    r.AddComponent<TriggerParent>().tagsToCheck = {"Player"};
  });
  // Placed right on the gem from the start, so it overlaps the gem's own trigger and only the
  // missing tag keeps the gem there.
  SceneObject& crate = Place(w.engine.CurrentScene(), "Crate", {0, 1, 0});
  crate.AddComponent<RigidBody>().isKinematic = true;
  crate.AddComponent<SphereCollider>();
  RunFrames(w.engine, 3);
  EXPECT_TRUE(Handle<SceneObject>(&kept.Object())) << "a crate does not take it";
  Handle<SceneObject> lone(&w.Gem({10, 1, 0}, [](SceneObject&) {}).Object());
  // The helper links every gem to the controller, so the link is cut afterwards. The touch must
  // still remove the gem, without a counter to raise.
  lone->GetComponent<Coin>()->gui = nullptr;
  w.MovePlayer({10, 1, 0});
  RunFrames(w.engine, 2);
  EXPECT_FALSE(lone);
  EXPECT_EQ(w.Collected(), 0);
}

TEST(Coin, FliesToThePlayerFasterEveryFrameUntilItLandsOnIt) {
  GemWorld w;
  Coin& gem = w.Gem({0, 1, 0});
  gem.Object().GetComponent<SphereCollider>()->isTrigger = true;
  w.engine.Frame(kFrame);
  // Inside the radius but away from the gem's own trigger.
  const Vec3 player{5, 1, 0};
  w.MovePlayer(player);
  // Frames until the step that reports the entry; that frame's update moves the gem first.
  const Vec3 start = gem.GetTransform().Position();
  // Any movement above rounding noise marks the first attracted frame; the test does not fix how
  // many frames pass before the entry is reported.
  ASSERT_TRUE(RunUntil(w.engine, [&] { return glm::length(gem.GetTransform().Position() - start) > 1e-5f; }));
  Vec3 last = gem.GetTransform().Position();
  // From 5 units away, the first frame covers 3.2/60 and leaves about 4.733; the second covers
  // 3.4/60 of that and leaves about 4.465.
  float remaining = glm::length(player - start);
  // On the n-th attracted frame the gem covers (3 + 0.2 n) / 60 of what is left.
  EXPECT_NEAR(glm::length(player - last), remaining * (1 - (3 + 0.2f) * kFrame), 1e-3f);
  // Exactly one frame, because the share covered grows by 0.2/60 with each one and a further frame
  // would break the expected value.
  w.engine.Frame(kFrame);
  const float second = glm::length(player - gem.GetTransform().Position());
  EXPECT_NEAR(second, glm::length(player - last) * (1 - (3 + 0.4f) * kFrame), 1e-3f);
  last = gem.GetTransform().Position();
  // The player leaves the radius: the gem keeps coming.
  w.MovePlayer({30, 1, 0});
  w.engine.Frame(kFrame);
  // The player is now far beyond the radius of 7 in the +x direction, so a growing x shows that
  // attraction, once begun, does not need the player to stay inside.
  EXPECT_GT(gem.GetTransform().Position().x, last.x);
}

TEST(Coin, TwoPlayerCollidersInOneStepCountOneGem) {
  GemWorld w;
  SceneObject& second = w.engine.CurrentScene().CreateObject("Foot", w.player);
  second.tag = "Player";
  // Overlaps the hero's sphere of radius 0.5, so moving the player onto the gem brings both
  // colliders in during one step.
  second.AddComponent<SphereCollider>().center = {0.2f, 0, 0};
  Handle<SceneObject> gem(&w.Gem({0, 1, 0}).Object());
  w.engine.Frame(kFrame);
  w.MovePlayer({0, 1, 0});
  RunFrames(w.engine, 2);
  EXPECT_FALSE(gem);
  // The first entry must close the gem to further ones; otherwise the second collider would raise
  // the count to 2.
  EXPECT_EQ(w.Collected(), 1);
}

}  // namespace
}  // namespace ct::test
