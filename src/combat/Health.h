#pragma once
// Hit points of anything that can be hurt: the hit flash, impact damage from fast bodies, and
// death (back to the respawn point, the end of the player's run, or gone leaving remains).

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ReferenceCodecs.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace ct {

class Throwing;

/// Hit points of its object. Needs an AudioSource, which adding it adds. Anyone may lower
/// `currentHealth`; the frame update notices the drop (by comparing with the last frame's
/// value), flashes and plays the hurt sound, and runs `Death` while it is 0 or less.
class Health final : public Component {
 public:
  /// Its field table (every public field) and its companion.
  static void Describe(ComponentTypeBuilder<Health>& t);

  /// Set on the player's death that ends the run; cleared by every Health at creation and by
  /// the level's continue. Process-wide; main thread only.
  static inline bool isDeath = false;

  /// Played on the own audio source when a solid body strikes the object; none: silent.
  SoundClip impactSound;
  /// Played once at the object's position in a frame in which its health dropped.
  SoundClip hurtSound;
  /// Played at the main camera's position on the first death only.
  SoundClip deadSound;
  /// Hit points; at or below 0 the object dies.
  int currentHealth = 1;
  /// Whether first contacts with solid bodies take hit points.
  bool takeImpactDmg = false;
  /// Impact damage only from bodies that have a rigid body.
  bool onlyRigidbodyImpact = false;
  /// On death, go back to `respawnPos` with the starting hit points instead.
  bool respawn = false;
  /// Tags of bodies that never cause impact damage (exact match).
  std::vector<std::string> impactFilterTag;
  /// Seconds between two colour toggles while flashing.
  float hitFlashDelay = 0.1f;
  /// Seconds flashing lasts after the last drop in health.
  float flashDuration = 0.9f;
  /// The colour of the "hit" phase of a flash.
  Color hitFlashColor{1, 0, 0, 1};
  /// The object whose renderer's material flashes; the own object when unset at creation.
  Handle<SceneObject> flashObject;
  /// Templates copied (upright, at its position) where an object that neither respawns nor is
  /// the player dies, in list order.
  std::vector<TemplateRef> spawnOnDeath;
  /// Whether `currentHealth` was at or below 0 at the last frame update. Run-time state.
  bool dead = false;
  /// True while the hit flash runs; attacks take no hit points meanwhile. Run-time state.
  bool flashing = false;
  /// Where a respawning object comes back (world): its position at creation, moved by
  /// checkpoints. Run-time state.
  Vec3 respawnPos{0, 0, 0};

  /// One step of the hit flash: shows the current phase's colour, and toggles the phase when
  /// `hitFlashDelay` has passed since the last toggle.
  void Flash();
  /// The death handling: the death sound once, then respawn, the end of the player's run, or
  /// removal leaving copies of `spawnOnDeath`.
  void Death();

  /// Reports a start at 0 hit points or less, silences play-on-creation, finds the flash
  /// object and its colour, remembers the starting hit points and position.
  void OnCreate() override;
  /// Notices drops, runs the flash and handles death.
  void OnFrame() override;
  /// The impact sound, and impact damage from a fast body.
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void SetFlashColor(const Color& color);

  Color originalColor;
  int defHealth = 0;
  int h = 0;
  int hitForce = 0;
  bool hitColor = false;
  bool isaudio = false;
  double nextFlash = 0;
  double stopFlashTime = 0;
  Handle<Throwing> throwing;
};

}  // namespace ct
