/*
 * Carries out an attack in two independent parts: a knock-back for a victim with a movable rigid
 * body, then the loss of hit points for one with Health. A flashing victim is still pushed.
 */
#include "combat/DealDamage.h"

#include "combat/Health.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"

namespace ct {

namespace {

constexpr float kPushLiftShare = 0.1f;

}  // namespace

void DealDamage::Describe(ComponentTypeBuilder<DealDamage>& t) { t.Name("DealDamage"); }

void DealDamage::Attack(SceneObject& victim, int dmg, float pushHeight, float pushForce) {
  health = victim.GetComponent<Health>();
  Vec3 push = victim.transform.Position() - GetTransform().Position();
  // Replaces the real height difference before the direction is normalised: a pushHeight of 7
  // gives 0.7, so a victim 2 m away is pushed slightly upwards.
  push.y = pushHeight * kPushLiftShare;
  RigidBody* body = victim.GetComponent<RigidBody>();
  if (body && !body->isKinematic) {
    body->SetVelocity(Vec3(0));
    const float length = glm::length(push);
    // With no distance and no pushHeight there is no direction, and dividing by the length would
    // give NaN.
    const Vec3 along = length > 0 ? push / length : Vec3(0);
    body->AddForce(along * pushForce, ForceMode::VelocityChange);
    body->AddForce(kWorldUp * pushHeight, ForceMode::VelocityChange);
  }
  Health* hurt = health.Get();
  if (hurt && !hurt->flashing) hurt->currentHealth -= dmg;
}

}  // namespace ct
