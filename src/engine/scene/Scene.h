#pragma once
// A scene: the tree of scene objects, the lists the frame dispatches from, look-ups by name
// and tag, and deferred destruction.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace ct {

class Engine;

/// A scene. Owns its root objects (and through them everything else). A scene being built
/// from a file is not live: nothing runs until the engine makes it the current scene.
class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex = -1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  /// Position in the build list, or -1 for a scene made in code.
  int BuildIndex() const { return buildIndex_; }
  Engine& GetEngine() const { return engine_; }
  /// Whether this is the engine's current scene (callbacks run).
  bool IsLive() const { return live_; }

  /// Makes an object under `parent` (null: at the root). In a live scene, components added
  /// to it later are created at once if it is active.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }

  // Look-ups. Each returns a pointer valid for the current call only.
  /// First active object with `tag`, depth first.
  SceneObject* FindWithTag(std::string_view tag) const;
  /// All active objects with `tag` (inactive ones too if `includeInactive`), depth first.
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
  /// First object named `name`, depth first; inactive ones only if `includeInactive`.
  SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;
  /// Object by path of names from the root ("Level/Platform/Waypoint1").
  SceneObject* FindByPath(std::string_view path) const;
  /// First component of type T on an active object.
  template <class T>
  T* FindComponent() const;

  /// Visits every object depth first, in child order (parents before children).
  template <class Fn>
  void ForEachObject(Fn&& fn) const;
  /// The first object, in the order ForEachObject visits them, for which `pred` holds; the
  /// search stops there. Null when there is none.
  template <class Pred>
  SceneObject* FindFirst(Pred&& pred) const;

  /// Marks an object (with its children) for removal at the end of the frame, or at the end of
  /// the frame in which `delaySeconds` of game time have passed.
  void Destroy(SceneObject& object, float delaySeconds = 0);
  /// Marks one component for removal, like Destroy of an object.
  void Destroy(Component& component, float delaySeconds = 0);

  /// Rises whenever an object becomes active or inactive in the scene or something is marked
  /// for removal: equal numbers read at two times mean nothing was switched in between.
  uint64_t ActivityVersion() const { return activityVersion_; }
  /// Rises whenever an object is given another parent: equal numbers read at two times mean
  /// every object kept its ancestors in between (objects made since have their own).
  uint64_t HierarchyVersion() const { return hierarchyVersion_; }
  /// Rises whenever a component is added to an object or freed: equal numbers read at two times
  /// mean every object kept its components in between.
  uint64_t ComponentsVersion() const { return componentsVersion_; }

  /// The most objects that copies made while the scene runs (Instantiate) may add to it in
  /// one frame. A template that makes copies of itself would otherwise double every frame.
  static constexpr std::size_t kMostCopiedObjectsPerFrame = 1000;
  /// Counts `objects` new objects of a copy (`what` names it) against this frame's
  /// kMostCopiedObjectsPerFrame: true when they fit. When they do not, the copy must not be
  /// made; the first refusal of a frame writes one error line, later ones in it write none.
  bool TakeCopyAllowance(std::size_t objects, std::string_view what);

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Component;

  // Lifecycle plumbing used by Engine and SceneObject.
  /// Holds back the end of a run of creation callbacks while it lives; the outermost one
  /// tells the engine's systems when it goes.
  class CreationRun {
   public:
    explicit CreationRun(Scene& scene) : scene_(scene) { ++scene_.creationDepth_; }
    ~CreationRun();
    CreationRun(const CreationRun&) = delete;
    CreationRun& operator=(const CreationRun&) = delete;

   private:
    Scene& scene_;
  };
  void MakeLive();
  void OnComponentAdded(Component& c);
  void RunCreation(Component& c);
  void RunPendingStarts();
  template <class Fn>
  void Dispatch(std::vector<Component*>& list, Fn&& call);
  void DueDelayedDestroys(double gameTime);
  void RemoveDestroyed();
  void ForgetComponent(Component& c);
  std::vector<Component*>& ListFor(Hook hook);

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  bool live_ = false;
  uint64_t activityVersion_ = 0;
  uint64_t hierarchyVersion_ = 0;
  uint64_t componentsVersion_ = 0;
  int creationDepth_ = 0;
  std::vector<std::unique_ptr<SceneObject>> roots_;

  // Dispatch lists in creation order. They never own: entries are taken out before the
  // component is freed, and freeing happens only at the end of the frame.
  std::vector<Component*> physicsStepList_, frameList_, lateFrameList_, guiList_, debugDrawList_;
  std::vector<Component*> pendingStart_;
  // What a waiting component's start depends on: the components queued, the flags switched
  // (`enabled` among them) and the activity. When these stand as they stood after a pass of
  // RunPendingStarts that changed none of them, the next pass would start nothing.
  struct StartConditions {
    uint64_t queued = 0, flagSwitches = 0, activity = 0;
    bool operator==(const StartConditions&) const = default;
  };
  StartConditions StartConditionsNow() const { return {startsQueued_, flagSwitches_, activityVersion_}; }
  uint64_t startsQueued_ = 0;
  uint64_t flagSwitches_ = 0;
  std::optional<StartConditions> startsSettled_;
  bool anyDestroyed_ = false;

  struct DelayedDestroy {
    Handle<SceneObject> object;
    Handle<Component> component;
    double dueTime;
  };
  std::vector<DelayedDestroy> delayed_;

  // Objects copied in during the frame `copyFrame_`, and whether a copy was refused in it.
  int64_t copyFrame_ = -1;
  std::size_t copiedThisFrame_ = 0;
  bool copyRefusedThisFrame_ = false;
};

template <class Fn>
void Scene::ForEachObject(Fn&& fn) const {
  std::vector<SceneObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    fn(*o);
    const auto& c = o->Children();
    for (auto it = c.rbegin(); it != c.rend(); ++it) stack.push_back(it->get());
  }
}

namespace detail {
// The first object of the subtree at `o` that `pred` accepts, depth first, parents first.
template <class Pred>
SceneObject* FindFirstUnder(SceneObject& o, Pred& pred) {
  if (pred(o)) return &o;
  for (const auto& child : o.Children()) {
    // Most objects are leaves: they are asked here rather than through another call.
    SceneObject* found = child->Children().empty() ? (pred(*child) ? child.get() : nullptr)
                                                   : FindFirstUnder(*child, pred);
    if (found) return found;
  }
  return nullptr;
}
}  // namespace detail

template <class Pred>
SceneObject* Scene::FindFirst(Pred&& pred) const {
  // Asked several times a frame (the main camera, tags): the walk allocates nothing.
  for (const auto& root : roots_) {
    if (SceneObject* found = detail::FindFirstUnder(*root, pred)) return found;
  }
  return nullptr;
}

template <class T>
T* Scene::FindComponent() const {
  T* found = nullptr;
  FindFirst([&](SceneObject& o) { return o.ActiveInScene() && (found = o.GetComponent<T>()); });
  return found;
}

}  // namespace ct

namespace ct {

template <class Fn>
void Scene::Dispatch(std::vector<Component*>& list, Fn&& call) {
  // Components added during the loop are appended; they have not started, so they wait.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c->started_ && c->enabled && c->object_->ActiveInScene() && !c->IsDestroyed()) call(*c);
  }
}

}  // namespace ct
