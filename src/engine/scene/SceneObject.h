#pragma once
// A node of the scene tree: name, tag, layer, active flag, transform, components, children.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Downcast.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Referable.h"
#include "engine/scene/Transform.h"

namespace ct {

class Scene;
class Engine;

/// Tag of an object that has not been given one.
inline constexpr std::string_view kUntagged = "Untagged";
/// The layer that queries skip unless they name it.
inline constexpr int kIgnoreQueriesLayer = 2;

/// A scene object. Owned by its parent (or by its scene, for a root); owns its components
/// and children. Reach it across frames through a Handle<SceneObject>.
class SceneObject final : public Referable {
 public:
  /// Made by Scene::CreateObject; not by hand.
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  std::string name;
  std::string tag{kUntagged};
  /// 0..31; layer 2 is skipped by queries unless they name it.
  int layer = 0;
  Transform transform{*this};

  Scene& GetScene() const { return scene_; }
  Engine& GetEngine() const;

  /// Own active flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// Own flag and every ancestor's flag are on.
  bool ActiveInScene() const { return activeInScene_; }
  /// Sets the own flag. Activating an object for the first time runs its components' creation.
  void SetActive(bool active);
  /// Marked for removal at the end of this frame (or of a later one, for a delayed destroy).
  bool IsDestroyed() const { return destroyed_; }
  /// Path of names from the scene root, separated by '/'.
  std::string Path() const;

  // Tree.
  SceneObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  /// Moves under `parent` (null: scene root), keeping the world pose unless told not to.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  bool IsAncestorOf(const SceneObject& other) const;

  // Components.
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  /// Adds a component of `type` and, before it, any required companion that is missing.
  Component& AddComponent(const ComponentType& type);
  template <class T>
  T& AddComponent() {
    return static_cast<T&>(AddComponent(ComponentTypeOf<T>()));
  }
  /// First component that is a T on this object, or null.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// First T on this object or below it: own object first, then children depth first.
  /// Inactive objects are skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// First T on this object or an ancestor, nearest first.
  template <class T>
  T* GetComponentInParent() const;
  Component* GetComponent(const ComponentType& type) const;

  /// Delivers a trigger or contact report to every behaviour of this object (enabled or not).
  template <class Fn>
  void ForEachComponent(Fn&& fn) const {
    for (std::size_t i = 0; i < components_.size(); ++i) fn(*components_[i]);
  }

 private:
  friend class Scene;
  friend class Component;
  void RefreshActiveInScene(bool parentActive);
  void RunCreation();
  void MarkDestroyed();

  Scene& scene_;
  SceneObject* parent_ = nullptr;  // the owner, or null for a root
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInScene_ = true;
  bool destroyed_ = false;
};

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = Downcast<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (auto* t = Downcast<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInScene_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const auto& child : children_) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInScene_) return out;
  for (T* own : GetComponents<T>()) out.push_back(own);
  for (const auto& child : children_) {
    for (T* found : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(found);
  }
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (T* found = o->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace ct

// Handle fields read and write as references; every user of scene objects may declare them.
#include "engine/scene/HandleCodec.h"
