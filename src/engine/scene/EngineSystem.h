#pragma once
// A part of the engine that hooks into fixed points of the frame: physics, drawing, sound, UI.

namespace ct {

class Scene;

/// Optional hooks into the frame; every default does nothing. Owned by the Engine.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Start of the frame, after input is sampled.
  virtual void OnFrameBegin() {}
  /// One simulation step of `stepSeconds`, after the physics-step callbacks.
  virtual void OnSimulate(float /*stepSeconds*/) {}
  /// The trigger and contact reports of the step just simulated.
  virtual void OnAfterSimulate() {}
  /// Drawing, after the late updates.
  virtual void OnDraw() {}
  /// Around the two GUI passes.
  virtual void OnGuiBegin() {}
  virtual void OnGuiEnd() {}
  /// End of the frame, just before destroyed objects and components are freed (those whose
  /// delayed destroy fell due included): the last moment they are whole.
  virtual void OnBeforeRemoval() {}
  /// End of the frame, after destroyed objects are removed and before a scene load.
  virtual void OnFrameEnd() {}
  /// The current scene is about to be freed (a scene load or the engine's end).
  virtual void OnSceneUnloading(Scene& /*scene*/) {}
  /// A run of creation callbacks has ended: an object with its components and children, a
  /// component with the companions it requires, or the objects of a scene being loaded. Owners
  /// may change their companions' settings in their own creation, so what a setting starts
  /// (a sound playing on creation) waits for this.
  virtual void OnCreationFinished() {}
  /// A new scene has become current and its creation callbacks have run.
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

}  // namespace ct
