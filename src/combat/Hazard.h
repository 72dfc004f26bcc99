#pragma once
// Something that hurts bodies of the listed tags that touch it or enter its trigger volume.

#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Tags.h"

namespace ct {

class DealDamage;

/// Attacks, through the DealDamage on its object, every body whose tag is listed in
/// `effectedTags` on first solid contact (`collisionEnter`) or trigger entry (`triggerEnter`).
/// Needs a DealDamage and an AudioSource, which adding it adds.
class Hazard final : public Component {
 public:
  /// Its field table (every public field) and its companions.
  static void Describe(ComponentTypeBuilder<Hazard>& t);

  /// Knock-back speed in m/s along the (mostly horizontal) push direction.
  float pushForce = 25;
  /// Upward knock-back speed in m/s.
  float pushHeight = 6;
  /// Hit points taken per hit.
  int damage = 1;
  /// Hurt bodies that enter the object's trigger volume.
  bool triggerEnter = false;
  /// Hurt bodies that make first contact with the object's solid collider.
  bool collisionEnter = true;
  /// Tags of the bodies hurt; a tag listed twice hurts twice.
  std::vector<std::string> effectedTags{std::string(kPlayerTag)};
  /// Played on the own audio source after each contact hit (not after a trigger hit).
  SoundClip hitSound;

  /// Silences play-on-creation and finds the DealDamage.
  void OnCreate() override;
  /// Hurts a listed body that touches the solid collider.
  void OnCollisionEnter(const Collision& collision) override;
  /// Hurts a listed body that enters the trigger volume.
  void OnTriggerEnter(Collider& other) override;

 private:
  Handle<DealDamage> dealDamage;
};

}  // namespace ct
