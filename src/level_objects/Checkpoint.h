#pragma once
// A checkpoint: touched by the player, it moves the player's respawn point to itself, lights up
// (the others go back to resting), sounds, counts towards the level's three checkpoints (or,
// during the first-run tutorial, tells the tutorial) and is gone at the end of the frame.

#include <vector>

#include "combat/Health.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/SceneObject.h"
#include "level_flow/GUIManager.h"

namespace ct {

/// One checkpoint, tagged "Respawn". Needs a CapsuleCollider (made its trigger volume) and an
/// AudioSource (its sound), which adding it adds; its renderer's colour shows its state.
class Checkpoint final : public Component {
 public:
  /// The field table: "activeColor", "activeColorOpacity", "gui", "health", "defColor",
  /// "checkpoints"; requires a CapsuleCollider and an AudioSource.
  static void Describe(ComponentTypeBuilder<Checkpoint>& t);

  /// The colour of a touched checkpoint; its alpha becomes `activeColorOpacity` at creation.
  Color activeColor{0, 1, 0, 1};
  /// Alpha of the active colour.
  float activeColorOpacity = 0.4f;
  /// The level controller whose checkpoint count this checkpoint raises.
  Handle<GUIManager> gui;

  /// Tag, trigger, colours.
  void OnCreate() override;
  /// The other checkpoints, and the player's health.
  void OnStart() override;
  /// The player's collider touching it: respawn point, colours, sound, count, removal.
  void OnTriggerEnter(Collider& other) override;

 private:
  Handle<Health> health;
  Color defColor{0, 0, 0, 0};
  std::vector<Handle<SceneObject>> checkpoints;
  // Set by the first touch, so that a second player collider entering in the same step counts
  // nothing more.
  bool touched_ = false;
};

}  // namespace ct
