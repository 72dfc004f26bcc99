#pragma once
// A node of the bot's navigation graph: a place in the level where the player can stand, and
// the nodes that can be reached from it, listed by how (docs/bot-navigation.md). The graph is
// scene data: level designers place the nodes as objects and link them by path.

#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/SceneObject.h"

namespace ct {

/// One node; its object's world position is where the player's feet stand (or, for a node on a
/// mover, where they stand as the level starts). Links go one way: a link from A to B says the
/// player can get from A to B, not back.
class NavNode final : public Component {
 public:
  /// The field table: "radius", "carrier", "walk", "jump", "chainJump", "ride", "wait", "carry".
  static void Describe(ComponentTypeBuilder<NavNode>& t);

  /// Keeps the offset from the carrier that the node has as the level starts (before anything
  /// has moved).
  void OnStart() override;
  /// Where the player's feet stand at this node now, in world axes: on the carrier when there
  /// is one, else the object's position.
  Vec3 Feet() const;

  /// How close (metres, across the ground) the player must come for the node to count as
  /// reached.
  float radius = 1;
  /// The mover (a lift, a ferry) this node stands on and moves with; none: the node stays where
  /// its object is. A mover lets go of its children as it is created, so a node on one names it
  /// here instead of being its child.
  Handle<SceneObject> carrier;
  /// Nodes reached by walking straight there.
  std::vector<Handle<SceneObject>> walk;
  /// Nodes reached with one jump, taken from this node.
  std::vector<Handle<SceneObject>> jump;
  /// Nodes reached with the chained jump: jumping again at every landing until there.
  std::vector<Handle<SceneObject>> chainJump;
  /// Nodes reached by standing on what carries this node (a moving platform) until the linked
  /// node is near, then stepping off onto it.
  std::vector<Handle<SceneObject>> ride;
  /// Nodes reached by waiting here until the linked node (on a mover) is near, then stepping
  /// onto it.
  std::vector<Handle<SceneObject>> wait;
  /// Nodes reached by walking there while holding "Grab" (carrying what was grabbed here).
  std::vector<Handle<SceneObject>> carry;

 private:
  // From the carrier's position to the node's, in world axes.
  Vec3 offset_{0};
};

}  // namespace ct
