#pragma once
// Base of every component: the game's behaviours and the engine's own (bodies, colliders,
// sources, renderers, UI elements). The engine calls the hooks at the fixed moments of a frame.

#include <string_view>

#include "engine/scene/ComponentFlag.h"
#include "engine/scene/Referable.h"
#include "engine/scene/Routine.h"

namespace ct {

class SceneObject;
class Transform;
class Scene;
class Engine;
class ComponentType;
class Collider;
struct Collision;
class DebugDraw;

/// A component of a scene object. Owned by its object; reach it across frames through a
/// Handle<T>. Override only the hooks the component uses: the engine calls nothing else.
class Component : public Referable {
 public:
  ~Component() override;

  /// A disabled component gets no frame, physics-step, late or GUI calls; it still gets
  /// trigger and contact reports.
  ComponentFlag enabled{*this, true};

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  Engine& GetEngine() const;
  const ComponentType& Type() const { return *type_; }
  /// Enabled, and its object active in the scene.
  bool IsActiveAndEnabled() const;
  /// Marked for removal (on its own or with its object).
  bool IsDestroyed() const { return destroyed_ || objectDestroyed_; }
  /// Scene path of its object, for log lines.
  std::string ContextPath() const;

  /// Calls this component's own operation `operation` (declared in its type) after
  /// `delaySeconds` of game time. Dies with the component. An unknown name is an error line.
  void Invoke(std::string_view operation, float delaySeconds);
  /// Starts a waiting routine on this component: it runs now until its first wait, then
  /// resumes on game time. Dies with the component.
  void StartRoutine(Routine routine);

  // Hooks, in the order a frame calls them.
  /// Once, when the object is first active in the scene.
  virtual void OnCreate() {}
  /// Once, at the beginning of the first frame in which it is active and enabled.
  virtual void OnStart() {}
  /// Every physics step, before the simulation.
  virtual void OnPhysicsStep() {}
  /// Every frame.
  virtual void OnFrame() {}
  /// Every frame, after all frame updates.
  virtual void OnLateFrame() {}
  /// Twice a frame: a layout pass and a drawing pass (Engine::CurrentGuiPass tells which).
  virtual void OnGui() {}
  /// Once a frame after the scene is drawn, only while the debug overlay is on: adds this
  /// component's shapes (world space) to `draw`, which is valid for this call.
  virtual void OnDebugDraw(DebugDraw& /*draw*/) {}

  // Reports after a physics step; `other` is the collider touched, valid for this call.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  /// Called just before a created component is freed (removal, or its scene unloading).
  virtual void OnRemove() {}

 protected:
  Component() = default;
  /// One of this component's flags (`enabled`, or one of its own) was switched.
  virtual void OnFlagSwitched() {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class ComponentFlag;
  // Tells the scene (which looks again at the components waiting to start) and then the
  // component itself that one of its flags was switched.
  void NoteFlagSwitched();
  SceneObject* object_ = nullptr;  // the owner
  const ComponentType* type_ = nullptr;
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;  // marked on its own
  // Its object is marked. The object's own flag, copied here by the object: the frame and the
  // physics reports ask before every call, and this way they need not reach the object.
  bool objectDestroyed_ = false;
};

}  // namespace ct
