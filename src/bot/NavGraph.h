#pragma once
// The bot's navigation graph as the level scene carries it: every active NavNode with its links,
// and the shortest ways through it. Node positions are read live, so nodes that ride on movers
// move with them.

#include <string>
#include <vector>

#include "bot/NavNode.h"
#include "engine/core/Math.h"
#include "engine/scene/Handle.h"

namespace ct {

class Scene;

/// How a link is travelled (the NavNode field it is listed in).
enum class NavLink { Walk = 0, Jump = 1, ChainJump = 2, Ride = 3, Wait = 4, Carry = 5 };

/// The NavNode field name of a kind of link ("chainJump").
std::string_view NavLinkName(NavLink kind);

/// One link of a node.
struct NavEdge {
  /// The node it leads to (an index of the graph).
  int to = -1;
  NavLink kind = NavLink::Walk;
};

/// The graph. Indices stay valid as long as the graph; positions are read from the scene.
class NavGraph {
 public:
  /// Every active NavNode of `scene`, in scene order, with its links. A link to an object that
  /// holds no NavNode is left out and described in `problems` (node path, field, target path).
  static NavGraph Build(const Scene& scene, std::vector<std::string>& problems);

  int Count() const { return int(nodes_.size()); }
  /// Whether every node's object is still there (false once its scene has gone).
  bool Alive() const;
  /// Where the player's feet stand at node `n`, in world axes, now.
  Vec3 Position(int n) const;
  /// How close across the ground counts as reaching node `n`, in metres.
  float Radius(int n) const;
  /// The scene path of node `n`'s object.
  std::string Name(int n) const;
  const std::vector<NavEdge>& Links(int n) const { return nodes_[std::size_t(n)].links; }
  /// The kind of the link from `from` to `to`, which must exist.
  NavLink LinkKind(int from, int to) const;

  /// The node nearest to `feet` (vertical distance counts double, so a node on the floor below
  /// a ledge loses to one on the ledge); -1 when the graph is empty.
  int Nearest(Vec3 feet) const;
  /// The cost in metres of the cheapest way from `from` to every node (infinity where there is
  /// none). Waiting and riding cost more than their length.
  std::vector<float> Costs(int from) const;
  /// The cheapest way from `from` to `to`, both included; empty when there is none.
  std::vector<int> Path(int from, int to) const;

 private:
  struct Node {
    Handle<SceneObject> object;
    Handle<NavNode> node;
    std::vector<NavEdge> links;
  };
  float LinkCost(int from, const NavEdge& edge) const;
  std::vector<int> Search(int from, std::vector<float>& cost) const;

  std::vector<Node> nodes_;
};

}  // namespace ct
