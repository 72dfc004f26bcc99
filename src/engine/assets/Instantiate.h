#pragma once
// Copies made at run time: of a template, and of a live object.

#include "engine/assets/ReferenceCodecs.h"
#include "engine/assets/Template.h"
#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace ct {

/// Makes a copy of `prototype` in `scene`, under `parent` (null: at the root), with its root at
/// the world `position` and `rotation`. References inside the template point at the copy's
/// own objects. In a live scene the copy's creation callbacks run before this returns (if it is
/// active). The object is owned by the scene; the pointer is valid for the current call.
/// Copies into a live scene add at most Scene::kMostCopiedObjectsPerFrame objects a frame; past
/// that this returns null (with one error line in the frame).
SceneObject* Instantiate(Scene& scene, const Template& prototype, Vec3 position, Quat rotation,
                         SceneObject* parent = nullptr);

/// As above, for the template a field names, loaded through the file catalog of the scene's
/// engine (FileSceneCatalog). Null, with an error line, when it cannot be loaded.
SceneObject* Instantiate(Scene& scene, const TemplateRef& prototype, Vec3 position,
                         Quat rotation, SceneObject* parent = nullptr);

/// Makes a copy of the live object `original` with everything below it, in its scene, at the
/// world `position` and `rotation`, under `parent` (null: at the root). Components and their
/// public fields (their field tables) are copied; references to objects inside the copied tree
/// point at the copies, references outside it stay. Creation callbacks run as for a template.
SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                         SceneObject* parent = nullptr);

}  // namespace ct
