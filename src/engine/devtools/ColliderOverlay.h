#pragma once
// The debug overlay's pass over colliders: every collider of the scene as a wireframe, solid
// ones and trigger volumes in their own colours.

namespace ct {

class Scene;
class DebugDraw;

/// Adds the outline of every enabled collider on an active object of `scene` to `draw`, where
/// its transform puts it now: boxes, spheres and capsules as wire shapes, meshes as their
/// triangles' edges; solid ones in kDebugSolid, triggers in kDebugTrigger. The main camera's
/// own colliders are left out: they surround the eye, so they would only streak the picture.
void DrawColliders(const Scene& scene, DebugDraw& draw);

}  // namespace ct
