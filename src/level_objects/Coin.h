#pragma once
// A gem: spins in place until the player comes within its pickup radius, then flies to the
// player, spinning and speeding up every frame; touching the player collects it (a sound, one
// more gem for the level, and it is gone).

#include "engine/audio/SoundClip.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/SceneObject.h"
#include "level_flow/GUIManager.h"
#include "level_objects/TriggerParent.h"

namespace ct {

/// One gem, tagged "Coin". Needs a SphereCollider (its own trigger volume, which collects it),
/// which adding it adds. The pickup radius is a TriggerParent on the gem or below it; a gem
/// without one makes a child "Bounds" with a 7 m trigger sphere that counts only the player.
class Coin final : public Component {
 public:
  /// The field table: "gui", "collectSound", "rotation", "rotationGain", "startSpeed",
  /// "speedGain", "collected", "player", "triggerParent"; requires a SphereCollider.
  static void Describe(ComponentTypeBuilder<Coin>& t);

  /// Radius of the pickup trigger a gem makes for itself, metres.
  static constexpr float kPickupRadius = 7;

  /// The level controller whose gem count this gem raises; none: collected without counting.
  Handle<GUIManager> gui;
  /// Played once at the gem's position when collected; none: silent.
  SoundClip collectSound;
  /// Spin in degrees per second about the world x, y and z axes.
  Vec3 rotation{0, 80, 0};
  /// Added to `rotation` once per frame while the gem flies to the player.
  Vec3 rotationGain{10, 20, 10};
  /// Fraction of the remaining distance to the player covered per second while flying.
  float startSpeed = 3;
  /// Added to `startSpeed` once per frame while the gem flies to the player.
  float speedGain = 0.2f;

  /// Tag, own trigger, and the pickup radius found or made.
  void OnCreate() override;
  /// Finds the player.
  void OnStart() override;
  /// Spin, and the flight to the player once the pickup radius has seen it.
  void OnFrame() override;
  /// The player's collider touching the gem collects it.
  void OnTriggerEnter(Collider& other) override;

 private:
  void CoinGet();

  bool collected = false;
  Handle<SceneObject> player;
  Handle<TriggerParent> triggerParent;
  // Set by the first collection, so that a second player collider entering in the same step
  // counts nothing more.
  bool taken_ = false;
};

}  // namespace ct
