// The bot steers the shipped player through the controls alone: along the graph's links around
// a wall whatever the camera's heading, up a jump link onto a block, on a lift up to a ledge,
// onto a chaser in its way,
// and it says what it does and what is wrong with the graph.

#include <gtest/gtest.h>

#include "bot/AutoPlayer.h"
#include "bot/NavNode.h"
#include "combat/Health.h"
#include "engine/core/Log.h"
#include "support/PlayerFixture.h"

namespace ct::test {
namespace {

constexpr float kNodeReach = 1.0f;

class AutoPlayerTest : public ::testing::Test {
 protected:
  AutoPlayerTest() {
    Floor(world.Scene());
    bot = &world.engine.GetInput().AddSource(std::make_unique<AutoPlayer>(world.engine));
  }
  NavNode& Node(const std::string& name, Vec3 at) {
    return Place(world.Scene(), name, at, IdentityRotation(), nav).AddComponent<NavNode>();
  }
  SceneObject* Object(const std::string& name) { return world.Scene().FindObject(name, true); }
  SceneObject& Marker(const std::string& name, const std::string& tag, Vec3 at) {
    SceneObject& o = Place(world.Scene(), name, at);
    o.tag = tag;
    return o;
  }
  Vec3 Feet() const { return player->GetTransform().Position() - Vec3(0, 1, 0); }
  static float Across(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

  PlayerWorld world;
  SceneObject* nav = &Place(world.Scene(), "Nav", Vec3(0));
  AutoPlayer* bot = nullptr;
  PlayerMove* player = nullptr;
};

TEST_F(AutoPlayerTest, FollowsTheLinksAroundAWallWhateverTheCameraHeading) {
  for (float heading : {0.0f, 135.0f, -90.0f}) {
    SCOPED_TRACE(heading);
    world.Scene().ForEachObject([&](SceneObject& o) {
      if (o.tag == "Player" || o.tag == "MainCamera" || o.tag == "Coin") world.Scene().Destroy(o);
    });
    world.Run(1);
    LogCapture log;
    // The gem lies behind a wall; the way round goes by B.
    StaticBox(world.Scene(), "Wall", {4, 1, 6}, {14, 2, 0.5f});
    NavNode& a = Node("A", {0, 0, 0});
    NavNode& b = Node("B", {-6, 0, 3});
    NavNode& c = Node("C", {-6, 0, 10});
    Node("D", {4, 0, 14});
    a.walk = {Object("B")};
    b.walk = {Object("C")};
    c.walk = {Object("D")};
    world.Camera(heading);
    player = &world.Player({0, 0, 0});
    Marker("Gem", "Coin", {4, 1.2f, 16});
    float nearestB = 1e9f;
    bool reached = world.RunUntil(
        [&] {
          nearestB = std::min(nearestB, Across(Feet(), b.Object().transform.Position()));
          return Across(Feet(), {4, 0, 16}) < AutoPlayer::kGemReach && Feet().z > 6;
        },
        900);
    EXPECT_TRUE(reached) << "the bot ended at " << Feet().x << ", " << Feet().z << " doing " << bot->Doing();
    EXPECT_LT(nearestB, kNodeReach) << "the way round goes through B";
    world.Run(2);
    EXPECT_EQ(bot->Doing(), "nothing left to reach") << "a gem in reach flies to the player by itself";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Bot: Gem by Nav/B (walk)"));
    for (const char* name : {"A", "B", "C", "D", "Wall"}) world.Scene().Destroy(*Object(name));
    world.Run(1);
  }
}

TEST_F(AutoPlayerTest, TakesAJumpLinkOntoABlock) {
  StaticBox(world.Scene(), "Block", {0, 0.5f, 7}, {3, 1, 3});
  NavNode& ground = Node("Ground", {0, 0, 0});
  Node("Top", {0, 1, 7});
  ground.jump = {Object("Top")};
  world.Camera(30);
  player = &world.Player({0, 0, 0});
  Marker("Flag", "Respawn", {0, 2, 7.5f});
  const bool onTop = world.RunUntil([&] { return Feet().y > 0.9f && Across(Feet(), {0, 1, 7}) < kNodeReach; }, 600);
  EXPECT_TRUE(onTop) << "the bot ended at " << Feet().x << ", " << Feet().y << ", " << Feet().z << " doing "
                     << bot->Doing();
  EXPECT_EQ(bot->Doing(), "Flag by Nav/Top (jump)");
}

TEST_F(AutoPlayerTest, WaitsForTheLiftAndRidesItUpToALedge) {
  // The lift goes 4 m up and down; the ledge beside its top is out of any jump's reach.
  StaticBox(world.Scene(), "Ledge", {0, 2, 8.5f}, {3, 4, 3});
  SceneObject& lift = world.Spawn("templates/level_objects/Lift.json", {0, 0.2f, 4});
  NavNode& ground = Node("Ground", {0, 0, 1});
  // A node on the lift rides with it: a child of the lift, on its top.
  SceneObject& onLift = Place(world.Scene(), "On Lift", {0, 0.4f, 4}, IdentityRotation(), &lift);
  NavNode& carried = onLift.AddComponent<NavNode>();
  Node("Ledge Top", {0, 4, 7.6f});
  ground.wait = {&onLift};
  carried.ride = {Object("Ledge Top")};
  world.Camera(200);
  LogCapture log;
  player = &world.Player({0, 0, -3});
  Marker("Flag", "Respawn", {0, 5, 9});
  const bool up = world.RunUntil([&] { return Feet().y > 3.9f && Feet().z > 6.6f; }, 1500);
  EXPECT_TRUE(up) << "the bot ended at " << Feet().x << ", " << Feet().y << ", " << Feet().z << " doing "
                  << bot->Doing();
  EXPECT_EQ(log.Texts(LogLevel::Info),
            (std::vector<std::string>{"Bot: Flag by Lift/On Lift (wait)", "Bot: Flag by Nav/Ledge Top (ride)"}))
      << "it starts from the nearest node, waits there, then rides";
}

TEST(AutoPlayerLift, RidesALiftThatCarriesItsNodeUpAndDown) {
  // The lift goes 10 m up and down past a ledge 4 m up. Its node is not its child (a lift lets
  // go of its children as it is created) but names the lift as its carrier. Going down, the bot
  // stays on until the lift is near the ground: stepping off at the ledge's height would drop
  // it 4 m.
  constexpr float kHighestStepOff = 1.7f;
  struct Case {
    const char* name;
    Vec3 start;
    Vec3 flag;
    const char* to;
  };
  const Case cases[] = {
      {"up from the ground onto the ledge", {0, 0, -3}, {0, 5, 9}, "Ledge Top"},
      {"down from the ledge to the ground", {0, 4, 8.5f}, {0, 1, -2}, "Ground"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld world;
    Floor(world.Scene());
    world.engine.GetInput().AddSource(std::make_unique<AutoPlayer>(world.engine));
    StaticBox(world.Scene(), "Ledge", {0, 2, 8.5f}, {3, 4, 3});
    SceneObject& lift = world.Spawn("templates/level_objects/Lift.json", {0, 0.2f, 4});
    SceneObject& nav = Place(world.Scene(), "Nav", Vec3(0));
    NavNode& ground = Place(world.Scene(), "Ground", {0, 0, 1}, IdentityRotation(), &nav).AddComponent<NavNode>();
    NavNode& top = Place(world.Scene(), "Ledge Top", {0, 4, 7.6f}, IdentityRotation(), &nav).AddComponent<NavNode>();
    SceneObject& onLift = Place(world.Scene(), "On Lift", {0, 0.4f, 4}, IdentityRotation(), &nav);
    NavNode& carried = onLift.AddComponent<NavNode>();
    carried.carrier = &lift;
    ground.wait = {&onLift};
    top.wait = {&onLift};
    carried.ride = {&ground.Object(), &top.Object()};
    world.Camera(200);
    PlayerMove& player = world.Player(c.start);
    SceneObject& flag = Place(world.Scene(), "Flag", c.flag);
    flag.tag = "Respawn";
    LogCapture log;
    auto feet = [&] { return player.GetTransform().Position() - Vec3(0, 1, 0); };
    const Vec3 end = c.flag - Vec3(0, 1, 0);
    // The feet's height as they first leave the lift's top after riding it.
    bool rode = false;
    float steppedOffAt = -1;
    const bool there = world.RunUntil(
        [&] {
          const Vec3 at = feet(), deck = lift.transform.Position();
          const bool onDeck = std::abs(at.x - deck.x) < 1.25f && std::abs(at.z - deck.z) < 1.25f;
          rode = rode || (onDeck && std::abs(at.y - deck.y - 0.2f) < 0.2f);
          if (rode && !onDeck && steppedOffAt < 0) steppedOffAt = at.y;
          return std::abs(at.y - end.y) < 0.5f && glm::length(Vec2(at.x - end.x, at.z - end.z)) < 2;
        },
        3000);
    EXPECT_TRUE(there) << "the bot ended at " << feet().x << ", " << feet().y << ", " << feet().z;
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("Bot: Flag by Nav/") + c.to + " (ride)"));
    EXPECT_TRUE(rode);
    EXPECT_LT(steppedOffAt, end.y + kHighestStepOff) << "it steps off where the lift is level with the node it rides to";
  }
}

TEST_F(AutoPlayerTest, StompsAnEnemyInTheWay) {
  NavNode& a = Node("A", {0, 0, 0});
  Node("B", {0, 0, 16});
  a.walk = {Object("B")};
  world.Camera();
  player = &world.Player({0, 0, 0});
  SceneObject& chaser = world.Spawn("templates/enemies/Chaser.json", {0, 0.5f, 7});
  Handle<SceneObject> enemy(&chaser);
  Marker("Gem", "Coin", {0, 1.2f, 20});
  LogCapture log;
  const Health& health = *player->Object().GetComponent<Health>();
  const bool past = world.RunUntil([&] { return Feet().z > 12; }, 900);
  EXPECT_TRUE(past) << "the bot ended at " << Feet().x << ", " << Feet().z << " doing " << bot->Doing();
  // Walking on into it would cost a hit point and leave it standing.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Bot: stomping Chaser"));
  EXPECT_FALSE(enemy && enemy->ActiveInScene()) << "the stomped chaser is defeated";
  EXPECT_EQ(health.currentHealth, 3);
}

TEST_F(AutoPlayerTest, SaysWhatIsWrongWithTheGraph) {
  LogCapture log;
  NavNode& a = Node("A", {0, 0, 0});
  Node("B", {40, 0, 40});
  SceneObject& plain = Place(world.Scene(), "Plain", {2, 0, 2});
  a.walk = {&plain};
  world.Camera();
  player = &world.Player({0, 0, 0});
  Marker("Far Gem", "Coin", {40, 1.2f, 40});
  world.Run(3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Bot navigation: Nav/A: NavNode.walk links to Plain, which is no active NavNode"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Bot: no way from Nav/A to Far Gem"));
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u) << "each problem is said once";
  EXPECT_EQ(bot->Doing(), "nothing left to reach");
}

}  // namespace
}  // namespace ct::test
