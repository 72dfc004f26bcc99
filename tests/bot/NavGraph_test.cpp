// The navigation graph: built from the scene's nodes with broken links named, the cheapest
// way through it, and the node nearest to a place.

#include <gtest/gtest.h>

#include <cmath>

#include "bot/NavGraph.h"
#include "launch/Game.h"
#include "support/PlayerFixture.h"

namespace ct::test {
namespace {

// Places nodes under one root object, fills in any links, calls NavGraph::Build and only then asks
// for links, paths, costs or the nearest node. Links set after Build are not part of what these
// tests check. The order of the indices is not assumed, so Index finds a node by its full name and
// Names turns a path back into short names that can be compared.
class NavGraphTest : public ::testing::Test {
 protected:
  NavNode& Node(const std::string& name, Vec3 at) {
    SceneObject& o = Place(world.Scene(), name, at, IdentityRotation(), root);
    return o.AddComponent<NavNode>();
  }
  SceneObject* Object(const std::string& name) { return world.Scene().FindObject(name, true); }
  int Index(const NavGraph& g, const std::string& name) {
    for (int n = 0; n < g.Count(); ++n) {
      if (g.Name(n) == "Nav/" + name) return n;
    }
    // A missing name fails the test without stopping it, so the -1 still goes on to the caller.
    ADD_FAILURE() << name;
    return -1;
  }
  std::vector<std::string> Names(const NavGraph& g, const std::vector<int>& path) {
    std::vector<std::string> names;
    // The nodes sit under the root, so "Nav/B" becomes "B" once its first four characters are
    // dropped.
    for (int n : path) names.push_back(g.Name(n).substr(4));
    return names;
  }

  PlayerWorld world;
  // Declared after world because its initializer already places an object in world's scene.
  SceneObject* root = &Place(world.Scene(), "Nav", Vec3(0));
};

TEST_F(NavGraphTest, BuildsTheActiveNodesAndNamesBrokenLinks) {
  NavNode& a = Node("A", {0, 0, 0});
  NavNode& b = Node("B", {5, 0, 0});
  NavNode& off = Node("Off", {9, 0, 0});
  off.Object().SetActive(false);
  SceneObject& plain = Place(world.Scene(), "Plain", {2, 0, 2});
  a.walk = {Object("B"), &plain};
  a.jump = {Object("Off")};
  b.ride = {Object("A")};
  std::vector<std::string> problems;
  NavGraph g = NavGraph::Build(world.Scene(), problems);
  ASSERT_EQ(g.Count(), 2);
  // Compared as a whole, so the order counts too: the walk problem comes before the jump problem.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "Nav/A: NavNode.walk links to Plain, which is no active NavNode",
                          "Nav/A: NavNode.jump links to Nav/Off, which is no active NavNode"}));
  const int ia = Index(g, "A"), ib = Index(g, "B");
  ASSERT_EQ(g.Links(ia).size(), 1u);
  EXPECT_EQ(g.Links(ia)[0].to, ib);
  EXPECT_EQ(g.LinkKind(ib, ia), NavLink::Ride);
  EXPECT_TRUE(g.Alive());
  world.Scene().Destroy(*Object("B"));
  world.Run(1);
  EXPECT_FALSE(g.Alive()) << "a node gone makes the graph stale";
}

TEST_F(NavGraphTest, FindsTheCheapestWayOneWayLinksAndWaitsCountExtra) {
  // A square A-B-C-D: round either side, a one-way drop from D to A, and a wait from A to C
  // that is shorter than walking but costs the standing.
  NavNode& a = Node("A", {0, 0, 0});
  NavNode& b = Node("B", {10, 0, 0});
  NavNode& c = Node("C", {10, 0, 10});
  NavNode& d = Node("D", {0, 0, 10});
  Node("Island", {50, 0, 50});
  a.walk = {Object("B")};
  b.walk = {Object("C"), Object("A")};
  c.walk = {Object("D"), Object("B")};
  d.walk = {Object("C"), Object("A")};
  a.wait = {Object("C")};
  std::vector<std::string> problems;
  NavGraph g = NavGraph::Build(world.Scene(), problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(Names(g, g.Path(Index(g, "A"), Index(g, "D"))), (std::vector<std::string>{"A", "B", "C", "D"}))
      << "A cannot walk to D directly: the link goes from D to A only";
  EXPECT_EQ(Names(g, g.Path(Index(g, "D"), Index(g, "A"))), (std::vector<std::string>{"D", "A"}));
  // The straight line is about 14.1 m, so waiting must cost more than about 5.9 m extra for the 20
  // m walk to win.
  EXPECT_EQ(Names(g, g.Path(Index(g, "A"), Index(g, "C"))), (std::vector<std::string>{"A", "B", "C"}))
      << "20 m of walking beats 14 m of waiting";
  EXPECT_TRUE(g.Path(Index(g, "A"), Index(g, "Island")).empty());
  // A path to the start itself holds that one node, which tells it apart from the empty path to an
  // unreachable goal.
  EXPECT_EQ(Names(g, g.Path(Index(g, "B"), Index(g, "B"))), (std::vector<std::string>{"B"}));
  const std::vector<float> costs = g.Costs(Index(g, "A"));
  EXPECT_FLOAT_EQ(costs[std::size_t(Index(g, "D"))], 30);
  EXPECT_TRUE(std::isinf(costs[std::size_t(Index(g, "Island"))]));
}

TEST_F(NavGraphTest, TheNearestNodeWeighsHeightDouble) {
  Node("Floor", {3, 0, 0});
  Node("Ledge", {0, 2, 0});
  std::vector<std::string> problems;
  NavGraph g = NavGraph::Build(world.Scene(), problems);
  // Doubled, the ledge's height counts as 4 against the floor node's 3; undoubled it would count
  // as 2 and win.
  EXPECT_EQ(g.Name(g.Nearest({0, 0, 0})), "Nav/Floor") << "3 m across beats 2 m up";
  EXPECT_EQ(g.Name(g.Nearest({1, 1.8f, 0})), "Nav/Ledge");
  NavGraph empty;
  EXPECT_EQ(empty.Nearest({0, 0, 0}), -1);
}

}  // namespace
}  // namespace ct::test
