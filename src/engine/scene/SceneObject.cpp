/*
 * Keeps a node of the scene tree consistent while it is switched, moved, given components or
 * marked for removal. Ownership runs down through children_ and components_; parent_ only points
 * back up. activeInScene_ caches the own flag combined with the parent's, so SetActive and
 * SetParent push it down the subtree and, when it turns on in a live scene, run creation. Marking
 * only sets flags: Scene::RemoveDestroyed frees the objects later.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/Scene.h"

namespace ct {

SceneObject::SceneObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(scene) {}

SceneObject::~SceneObject() {
  // Children and components go first, while this object is still whole.
  children_.clear();
  components_.clear();
}

Engine& SceneObject::GetEngine() const { return scene_.GetEngine(); }

std::string SceneObject::Path() const {
  std::string path = name;
  // Each ancestor goes in front: "Waypoint1" becomes "Platform/Waypoint1", then
  // "Level/Platform/Waypoint1".
  for (const SceneObject* p = parent_; p; p = p->parent_) path = p->name + "/" + path;
  return path;
}

bool SceneObject::IsAncestorOf(const SceneObject& other) const {
  for (const SceneObject* p = other.parent_; p; p = p->parent_) {
    if (p == this) return true;
  }
  return false;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool wasActive = activeInScene_;
  // Under an inactive parent the result stays false, so creation waits until the ancestors are on
  // too.
  RefreshActiveInScene(parent_ ? parent_->activeInScene_ : true);
  if (!wasActive && activeInScene_ && scene_.IsLive()) RunCreation();
}

void SceneObject::RefreshActiveInScene(bool parentActive) {
  bool active = parentActive && activeSelf_;
  if (active != activeInScene_) ++scene_.activityVersion_;
  activeInScene_ = active;
  for (auto& child : children_) child->RefreshActiveInScene(activeInScene_);
}

void SceneObject::RunCreation() {
  if (!activeInScene_) return;
  Scene::CreationRun run(scene_);
  // A creation callback may also let go of children (a mover detaches its waypoints): they are
  // created all the same, wherever they went.
  std::vector<Handle<SceneObject>> children;
  // Handles, not pointers, because a callback may move or free a child before the last loop
  // reaches it.
  for (const auto& child : children_) children.emplace_back(child.get());
  // Creation callbacks may add components and children: index loops see them too.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // Switching an object off and on again comes back here; created_ keeps OnCreate from running
    // twice.
    if (!c.created_) scene_.RunCreation(c);
    if (!activeInScene_) return;  // a creation callback switched this object off
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RunCreation();
  for (const Handle<SceneObject>& h : children) {
    if (SceneObject* child = h.Get(); child && child->parent_ != this) child->RunCreation();
  }
}

void SceneObject::MarkDestroyed() {
  destroyed_ = true;
  // Components carry their own copy of the mark, which AddComponent also sets on those added
  // afterwards.
  for (auto& c : components_) c->objectDestroyed_ = true;
  ++scene_.activityVersion_;
  for (auto& child : children_) child->MarkDestroyed();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  assert((!parent || &parent->scene_ == &scene_) && "SetParent across scenes is not supported");
  assert((!parent || (parent != this && !IsAncestorOf(*parent))) &&
         "SetParent would make an object its own ancestor");
  // Read before relinking, since the world pose depends on the parent being left.
  Vec3 worldPos = transform.Position();
  Quat worldRot = transform.Rotation();
  Vec3 worldScale = transform.LossyScale();

  auto& from = parent_ ? parent_->children_ : scene_.roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
  assert(it != from.end() && "An object is missing from its parent's children");
  // Ownership is taken out first; erasing the entry while it still owned this object would delete
  // it.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  auto& to = parent ? parent->children_ : scene_.roots_;
  to.push_back(std::move(self));
  parent_ = parent;
  ++scene_.hierarchyVersion_;
  transform.WorldChanged();

  if (keepWorldPose) {
    transform.SetPosition(worldPos);
    transform.SetRotation(worldRot);
    // World scale 6 under a parent scale of 2 gives local 3; an axis where the parent is 0 gets 0
    // instead of a division by zero.
    Vec3 parentScale = parent ? parent->transform.LossyScale() : Vec3(1);
    transform.SetLocalScale({parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                             parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                             parentScale.z != 0 ? worldScale.z / parentScale.z : 0});
  }
  bool wasActive = activeInScene_;
  RefreshActiveInScene(parent ? parent->activeInScene_ : true);
  if (!wasActive && activeInScene_ && scene_.IsLive()) RunCreation();
}

Component& SceneObject::AddComponent(const ComponentType& type) {
  // The companions it requires and the component itself are created as one.
  Scene::CreationRun run(scene_);
  for (const ComponentType* required : type.RequiredTypes()) {
    // Recursion brings in the companions' own requirements first.
    if (!GetComponent(*required)) AddComponent(*required);
  }
  std::unique_ptr<Component> made = type.Create();
  Component& c = *made;
  c.object_ = this;
  c.type_ = &type;
  c.objectDestroyed_ = destroyed_;
  components_.push_back(std::move(made));
  // Comes last because creation may run at once and reads the component's object and type.
  scene_.OnComponentAdded(c);
  return c;
}

Component* SceneObject::GetComponent(const ComponentType& type) const {
  for (const auto& c : components_) {
    if (type.IsInstance(*c)) return c.get();
  }
  return nullptr;
}

}  // namespace ct
