#pragma once
// Drawing rigid bodies between physics steps: the poses their interpolation setting asks for.

#include "engine/render/RenderSystem.h"

namespace ct {

class Engine;

/// The drawn poses of `engine`'s rigid bodies that interpolate or extrapolate between physics
/// steps, at the frame's step fraction; other objects are drawn where their transforms are.
/// `engine` outlives the function.
DrawnPoseFunction RigidBodyDrawnPoses(const Engine& engine);

}  // namespace ct
