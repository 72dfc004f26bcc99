#pragma once
// Copying a tree of objects through the field tables: the one way both templates and live
// objects are copied.

#include "engine/core/Result.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace ct {

/// Copies `original` and everything below it into `scene`, under `parent` (null: a root):
/// names, tags, layers, active flags, local poses, components in order with their enabled
/// flags and every field of their field tables. References to objects and components inside
/// the copied tree point at their copies; references outside it stay as they are.
///
/// The copy's root comes back with its own active flag off, so that no creation callback runs
/// before the caller has set its pose and turned it on (SetActive(original.ActiveSelf())).
/// On failure the partial copy is destroyed (at the end of the frame in a live scene).
Result<SceneObject*> CopyObjectTree(const SceneObject& original, Scene& scene,
                                    SceneObject* parent);

/// Adds a component of `type` to `object` for the next entry of a component list: an
/// unclaimed component of exactly that type that an earlier entry brought along as a required
/// companion is taken instead of adding a second one. `claimed` lists the components of
/// `object` that earlier entries took.
Component& AddListedComponent(SceneObject& object, const ComponentType& type,
                              std::vector<const Component*>& claimed);

}  // namespace ct
