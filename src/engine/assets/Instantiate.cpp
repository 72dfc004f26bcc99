/*
 * Puts copies of templates and of live objects into a scene. The three overloads differ only in
 * how they find the original; all end in CopyAt, which takes the frame's allowance, copies the
 * tree switched off, poses the root and only then switches it on. Failures come back as null, so
 * callers must test the result.
 */
#include "engine/assets/Instantiate.h"

#include <fmt/format.h>

#include <cassert>
#include <vector>

#include "engine/assets/FileSceneCatalog.h"
#include "engine/assets/ObjectCopy.h"
#include "engine/core/Log.h"

namespace ct {

namespace {

// The objects a copy of `original` makes: it and everything below it that is not destroyed.
std::size_t TreeSize(const SceneObject& original) {
  // Skips a destroyed child with everything below it, as CopyStructure does, so the count matches
  // what will be made: a root with two children, one of them destroyed, gives 2.
  std::size_t count = 0;
  std::vector<const SceneObject*> stack{&original};
  while (!stack.empty()) {
    const SceneObject* o = stack.back();
    stack.pop_back();
    ++count;
    for (const auto& child : o->Children()) {
      if (!child->IsDestroyed()) stack.push_back(child.get());
    }
  }
  return count;
}

// The allowance is taken before anything is created, so a refused copy leaves no objects behind.
SceneObject* CopyAt(const SceneObject& original, Scene& scene, Vec3 position, Quat rotation,
                    SceneObject* parent) {
  assert((!parent || &parent->GetScene() == &scene) && "Instantiate: parent is in another scene");
  // Only copies into a running scene count: building one is not a frame.
  if (scene.IsLive() && !scene.TakeCopyAllowance(TreeSize(original), original.Path())) {
    return nullptr;
  }
  Result<SceneObject*> copied = CopyObjectTree(original, scene, parent);
  if (!copied) {
    Log::Error(fmt::format("Cannot copy {}: {}", original.Path(), copied.Message()));
    return nullptr;
  }
  SceneObject& root = *copied.Value();
  // CopyObjectTree gave the root the local pose of the original; this replaces position and
  // rotation, while the local scale was copied.
  root.transform.SetPositionAndRotation(position, rotation);
  // Creation callbacks run here, with every field already set.
  root.SetActive(original.ActiveSelf());
  return &root;
}

}  // namespace

SceneObject* Instantiate(Scene& scene, const Template& prototype, Vec3 position, Quat rotation,
                         SceneObject* parent) {
  return CopyAt(prototype.Root(), scene, position, rotation, parent);
}

SceneObject* Instantiate(Scene& scene, const TemplateRef& prototype, Vec3 position,
                         Quat rotation, SceneObject* parent) {
  if (prototype.Empty()) {
    Log::Error("Cannot instantiate an empty template reference");
    return nullptr;
  }
  Result<const Template*> loaded = LoadTemplate(scene.GetEngine(), prototype);
  if (!loaded) {
    Log::Error(loaded.Message());
    return nullptr;
  }
  return Instantiate(scene, *loaded.Value(), position, rotation, parent);
}

SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                         SceneObject* parent) {
  return CopyAt(original, original.GetScene(), position, rotation, parent);
}

}  // namespace ct
