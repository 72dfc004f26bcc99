/*
 * Names the node's scene fields and works out where the node is now. OnStart must run before the
 * carrier moves, because Feet adds the offset measured there to the carrier's current position.
 */
#include "bot/NavNode.h"

namespace ct {

void NavNode::Describe(ComponentTypeBuilder<NavNode>& t) {
  t.Name("NavNode");
  t.Field("radius", &NavNode::radius);
  t.Field("carrier", &NavNode::carrier);
  t.Field("walk", &NavNode::walk);
  t.Field("jump", &NavNode::jump);
  t.Field("chainJump", &NavNode::chainJump);
  t.Field("ride", &NavNode::ride);
  t.Field("wait", &NavNode::wait);
  t.Field("carry", &NavNode::carry);
}

void NavNode::OnStart() {
  // The offset is a plain difference of world positions, so it does not turn with the carrier.
  if (const SceneObject* on = carrier.Get()) offset_ = GetTransform().Position() - on->transform.Position();
}

Vec3 NavNode::Feet() const {
  if (const SceneObject* on = carrier.Get()) return on->transform.Position() + offset_;
  return GetTransform().Position();
}

}  // namespace ct
