/*
 * Turns the scene's active NavNodes into a directed graph with numbered nodes and finds the
 * cheapest ways through it with Dijkstra's algorithm. Build fixes the nodes and links once, while
 * positions are asked of the nodes at each query, so costs follow nodes that move. Costs and Path
 * both run Search and differ in what they keep of its result. The queries follow the stored
 * handles without testing them, so Alive must hold before they are called.
 */
#include "bot/NavGraph.h"

#include <fmt/format.h>

#include <array>
#include <limits>
#include <map>
#include <queue>

#include "engine/scene/Scene.h"

namespace ct {

namespace {

// Indexed by the value of NavLink, so the order must match the enum. Build also counts through the
// kinds by this array's size, so a kind without a name here would lose its links.
constexpr std::array<std::string_view, 6> kLinkNames = {"walk", "jump", "chainJump", "ride", "wait", "carry"};
// Metres a wait or a ride counts for beyond its length: the time spent standing still.
constexpr float kStandingCost = 12;
// A jump costs a little more than walking the same way, so that a walk wins a tie.
constexpr float kJumpCost = 1;

const std::vector<Handle<SceneObject>>& LinksOf(const NavNode& n, NavLink kind) {
  switch (kind) {
    case NavLink::Walk: return n.walk;
    case NavLink::Jump: return n.jump;
    case NavLink::ChainJump: return n.chainJump;
    case NavLink::Ride: return n.ride;
    case NavLink::Wait: return n.wait;
    case NavLink::Carry: return n.carry;
  }
  return n.walk;
}

}  // namespace

std::string_view NavLinkName(NavLink kind) { return kLinkNames[std::size_t(kind)]; }

NavGraph NavGraph::Build(const Scene& scene, std::vector<std::string>& problems) {
  NavGraph graph;
  std::map<const SceneObject*, int> index;
  // All nodes get their numbers before any link is resolved, because a link may point to a node
  // that comes later in the scene.
  scene.ForEachObject([&](SceneObject& o) {
    NavNode* node = o.GetComponent<NavNode>();
    if (!node || !o.ActiveInScene()) return;
    index[&o] = int(graph.nodes_.size());
    graph.nodes_.push_back(Node{Handle<SceneObject>(&o), Handle<NavNode>(node), {}});
  });
  for (Node& n : graph.nodes_) {
    for (std::size_t k = 0; k < kLinkNames.size(); ++k) {
      const NavLink kind = NavLink(k);
      for (const Handle<SceneObject>& target : LinksOf(*n.node, kind)) {
        const auto it = index.find(target.Get());
        // An empty handle, an inactive node and an object without a NavNode all end here. The bad
        // link is dropped and the node keeps its others.
        if (it == index.end()) {
          problems.push_back(fmt::format("{}: NavNode.{} links to {}, which is no active NavNode",
                                         n.object->Path(), NavLinkName(kind),
                                         target ? target->Path() : std::string("nothing")));
          continue;
        }
        n.links.push_back(NavEdge{it->second, kind});
      }
    }
  }
  return graph;
}

bool NavGraph::Alive() const {
  for (const Node& n : nodes_) {
    if (!n.object || !n.node) return false;
  }
  return true;
}

Vec3 NavGraph::Position(int n) const { return nodes_[std::size_t(n)].node->Feet(); }

float NavGraph::Radius(int n) const { return nodes_[std::size_t(n)].node->radius; }

std::string NavGraph::Name(int n) const { return nodes_[std::size_t(n)].object->Path(); }

// When two nodes are linked in several ways, the kind that comes first in the enum wins, because
// Build adds the links in that order: walk before jump, for instance.
NavLink NavGraph::LinkKind(int from, int to) const {
  for (const NavEdge& e : Links(from)) {
    if (e.to == to) return e.kind;
  }
  return NavLink::Walk;
}

int NavGraph::Nearest(Vec3 feet) const {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int n = 0; n < Count(); ++n) {
    Vec3 d = Position(n) - feet;
    // A node 2 m straight below counts as 4 m away and so loses to one 3 m off on the same level.
    d.y *= 2;
    const float distance = glm::length(d);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = n;
    }
  }
  return best;
}

// For nodes 5 m apart, a walk costs 5, a jump 6 and a ride 17. No cost may become negative, or
// Search would no longer find the cheapest way.
float NavGraph::LinkCost(int from, const NavEdge& edge) const {
  const float length = glm::length(Position(edge.to) - Position(from));
  switch (edge.kind) {
    case NavLink::Ride:
    case NavLink::Wait: return length + kStandingCost;
    case NavLink::Jump:
    case NavLink::ChainJump: return length + kJumpCost;
    case NavLink::Walk:
    case NavLink::Carry: return length;
  }
  return length;
}

std::vector<int> NavGraph::Search(int from, std::vector<float>& cost) const {
  cost.assign(nodes_.size(), std::numeric_limits<float>::infinity());
  std::vector<int> previous(nodes_.size(), -1);
  // A start outside the graph, such as the -1 Nearest gives for an empty one, leaves every cost
  // infinite, so nothing counts as reachable.
  if (from < 0 || from >= Count()) return previous;
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  cost[std::size_t(from)] = 0;
  open.push({0, from});
  while (!open.empty()) {
    const auto [c, n] = open.top();
    open.pop();
    // A node is pushed again each time its cost drops, and the older entries stay queued. If it
    // went in at 9 and then at 6, the entry with 9 comes out later and is skipped here.
    if (c > cost[std::size_t(n)]) continue;
    for (const NavEdge& e : Links(n)) {
      const float next = c + LinkCost(n, e);
      // Strictly less: on a tie the way found first stays, and links of zero length cannot keep a
      // loop going.
      if (next < cost[std::size_t(e.to)]) {
        cost[std::size_t(e.to)] = next;
        previous[std::size_t(e.to)] = n;
        open.push({next, e.to});
      }
    }
  }
  return previous;
}

std::vector<float> NavGraph::Costs(int from) const {
  std::vector<float> cost;
  Search(from, cost);
  return cost;
}

std::vector<int> NavGraph::Path(int from, int to) const {
  std::vector<float> cost;
  const std::vector<int> previous = Search(from, cost);
  // The range test must come before the cost is read. The infinity test is needed because an
  // unreached node also has -1 as its predecessor and would otherwise come back as a path of one
  // node.
  if (to < 0 || to >= Count() || cost[std::size_t(to)] == std::numeric_limits<float>::infinity()) return {};
  std::vector<int> path;
  // Follows the predecessors back to the start, whose own is -1, putting each node in front. When
  // both ends are the same node, the path holds just that node.
  for (int n = to; n != -1; n = previous[std::size_t(n)]) path.insert(path.begin(), n);
  return path;
}

}  // namespace ct
