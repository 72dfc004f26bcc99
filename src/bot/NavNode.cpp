#include "bot/NavNode.h"

namespace ct {

void NavNode::Describe(ComponentTypeBuilder<NavNode>& t) {
  t.Name("NavNode");
  t.Field("radius", &NavNode::radius);
  t.Field("walk", &NavNode::walk);
  t.Field("jump", &NavNode::jump);
  t.Field("chainJump", &NavNode::chainJump);
  t.Field("ride", &NavNode::ride);
  t.Field("wait", &NavNode::wait);
  t.Field("carry", &NavNode::carry);
}

}  // namespace ct
