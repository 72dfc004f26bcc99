// The trigger relay: which entries and stays count, what it names, and that its flags describe
// exactly the physics steps since the last frame's late update, whatever order its poller runs.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "level_objects/TriggerParent.h"
#include "support/EngineFixture.h"
#include "support/PhysicsFixture.h"

namespace ct::test {
namespace {

std::string NameOf(const Handle<SceneObject>& h) { return h ? h->name : "none"; }

TEST(TriggerParent, EntriesAndStaysWithinOneFrame) {
  enum class Kind { Enter, Stay };
  struct Event {
    Kind kind;
    const char* body;  // "Player", "Enemy" or "Pickup": the body of that name, tagged so
  };
  struct Case {
    const char* name;
    std::vector<std::string> tags;
    std::vector<Event> events;
    bool collided;
    bool colliding;
    const char* hitObject;
  };
  const Case cases[] = {
      {"an empty list counts an entering body", {}, {{Kind::Enter, "Enemy"}}, true, false, "Enemy"},
      {"an empty list counts a staying body", {}, {{Kind::Stay, "Enemy"}}, false, true, "Enemy"},
      {"an unlisted entry is named but does not count", {"Player"}, {{Kind::Enter, "Enemy"}},
       false, false, "Enemy"},
      {"a later unlisted entry keeps the flag and takes the name", {"Player"},
       {{Kind::Enter, "Player"}, {Kind::Enter, "Enemy"}}, true, false, "Enemy"},
      {"an unlisted stay changes nothing", {"Player"}, {{Kind::Stay, "Enemy"}}, false, false, "none"},
      {"an unlisted stay keeps the name of the entry", {"Player"},
       {{Kind::Enter, "Player"}, {Kind::Stay, "Enemy"}}, true, false, "Player"},
      {"of two counting stays the last is named", {"Player", "Pickup"},
       {{Kind::Stay, "Player"}, {Kind::Stay, "Pickup"}}, false, true, "Pickup"},
      {"the second tag of the list counts", {"Player", "Pickup"}, {{Kind::Enter, "Pickup"}}, true,
       false, "Pickup"},
      {"tags compare case-sensitively", {"player"}, {{Kind::Enter, "Player"}, {Kind::Stay, "Player"}},
       false, false, "Player"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& s = engine.CurrentScene();
    SceneObject& volume = Place(s, "Volume", {0, 0, 0});
    volume.AddComponent<BoxCollider>().isTrigger = true;
    TriggerParent& relay = volume.AddComponent<TriggerParent>();
    relay.tagsToCheck = c.tags;
    std::map<std::string, Collider*> bodies;
    for (const char* tag : {"Player", "Enemy", "Pickup"}) {
      RigidBody& b = BoxBody(s, tag, {10, 0, 0});
      b.Object().tag = tag;
      bodies[tag] = b.Object().GetComponent<Collider>();
    }
    for (const Event& e : c.events) {
      if (e.kind == Kind::Enter) relay.OnTriggerEnter(*bodies.at(e.body));
      else relay.OnTriggerStay(*bodies.at(e.body));
    }
    EXPECT_EQ(relay.collided, c.collided);
    EXPECT_EQ(relay.colliding, c.colliding);
    EXPECT_EQ(NameOf(relay.hitObject), c.hitObject);
  }
}

/// Reads a relay in its frame update, as an enemy or a gem does, and notes which physics steps
/// ran since its last frame update.
class RelayPoller : public Component {
 public:
  static void Describe(ComponentTypeBuilder<RelayPoller>& t) { t.Name("RelayPoller"); }
  TriggerParent* relay = nullptr;
  int steps = 0;
  int stepsAtLastFrame = 0;
  std::vector<std::string> seen;
  void OnPhysicsStep() override { ++steps; }
  void OnFrame() override {
    seen.push_back(fmt::format("steps {}-{}: collided {} colliding {} hit {}", stepsAtLastFrame + 1,
                               steps, relay->collided, relay->colliding, NameOf(relay->hitObject)));
    stepsAtLastFrame = steps;
  }
};

TEST(TriggerParent, FlagsHoldForTheFrameAndResetAfterEveryFrameUpdate) {
  // A unit box tagged "Player" slides through a unit trigger at 0.1 m a step: it overlaps from
  // step 11 (x = -0.92) to step 30 (x = 0.98). A second body, untagged, rests inside all along.
  constexpr int kEnterStep = 11, kLastInsideStep = 30;
  struct Case {
    const char* name;
    bool pollerFirst;
  };
  const Case cases[] = {{"poller made before the relay", true}, {"poller made after the relay", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& s = engine.CurrentScene();
    SceneObject& pollerObject = s.CreateObject("Poller");
    RelayPoller* poller = c.pollerFirst ? &pollerObject.AddComponent<RelayPoller>() : nullptr;
    SceneObject& volume = Place(s, "Volume", {0, 0, 0});
    volume.AddComponent<BoxCollider>().isTrigger = true;
    TriggerParent& relay = volume.AddComponent<TriggerParent>();
    relay.tagsToCheck = {"Player"};
    if (!poller) poller = &pollerObject.AddComponent<RelayPoller>();
    poller->relay = &relay;
    RigidBody& player = BoxBody(s, "Player", {-2.02f, 0, 0});
    player.Object().tag = "Player";
    player.isKinematic = true;
    RigidBody& bystander = BoxBody(s, "Bystander", {0, 0.2f, 0}, Vec3(0.2f));
    bystander.isKinematic = true;
    FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
    script.everyStep = [&player] {
      player.MovePosition(player.GetTransform().Position() + Vec3(0.1f, 0, 0));
    };

    RunFrames(engine, 45);

    std::vector<std::string> expected;
    int done = 0;
    for (int frame = 1; frame <= 45; ++frame) {
      // At 1/60 s a frame and 0.02 s a step, frame f ends with floor(5f/6) steps done.
      const int first = done + 1, last = frame * 5 / 6;
      const bool entered = first <= kEnterStep && kEnterStep <= last;
      const bool stayed = first <= kLastInsideStep && last >= kEnterStep && last >= first;
      // The bystander's entry in step 1 does not count, but it names the bystander.
      const char* hit = entered || stayed ? "Player" : first == 1 && last >= 1 ? "Bystander" : "none";
      expected.push_back(fmt::format("steps {}-{}: collided {} colliding {} hit {}", first, last,
                                     entered, stayed, hit));
      done = last;
    }
    EXPECT_EQ(poller->seen, expected);
  }
}

TEST(TriggerParent, NeedsATriggerAsTheFirstColliderOfItsObject) {
  const std::string kError =
      "'TriggerParent' script attached to object which does not have a trigger collider";
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> colliders;
    bool error;
  };
  const Case cases[] = {
      {"a trigger box", [](SceneObject& o) { o.AddComponent<BoxCollider>().isTrigger = true; }, false},
      {"no collider", [](SceneObject&) {}, true},
      {"a solid box", [](SceneObject& o) { o.AddComponent<BoxCollider>(); }, true},
      {"a solid box before a trigger sphere",
       [](SceneObject& o) {
         o.AddComponent<BoxCollider>();
         o.AddComponent<SphereCollider>().isTrigger = true;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    LogCapture log;
    SceneObject& o = engine.CurrentScene().CreateObject("Sight");
    c.colliders(o);
    o.AddComponent<TriggerParent>();
    EXPECT_EQ(log.Contains(LogLevel::Error, kError), c.error);
    if (c.error) {
      EXPECT_EQ(log.Lines().back().context, "Sight");
    }
  }
}

TEST(TriggerParent, KeepsRelayingAfterItsError) {
  // The first collider is solid, so the error is written; the trigger sphere behind it still
  // reports to the relay, which still counts what comes in.
  Engine engine;
  Scene& s = engine.CurrentScene();
  LogCapture log;
  SceneObject& volume = Place(s, "Volume", {0, 0, 0});
  volume.AddComponent<BoxCollider>().size = Vec3(0.2f);
  SphereCollider& sphere = volume.AddComponent<SphereCollider>();
  sphere.isTrigger = true;
  sphere.radius = 2;
  TriggerParent& relay = volume.AddComponent<TriggerParent>();
  RelayPoller& poller = s.CreateObject("Poller").AddComponent<RelayPoller>();
  poller.relay = &relay;
  RigidBody& player = BoxBody(s, "Player", {1, 0, 0}, Vec3(0.5f));
  player.Object().tag = "Player";
  player.isKinematic = true;
  RunFrames(engine, 3);
  EXPECT_EQ(log.Texts(LogLevel::Error),
            std::vector<std::string>{
                "'TriggerParent' script attached to object which does not have a trigger collider"});
  ASSERT_EQ(poller.seen.size(), 3u);
  EXPECT_EQ(poller.seen[1], "steps 1-1: collided true colliding true hit Player");
}

}  // namespace
}  // namespace ct::test
