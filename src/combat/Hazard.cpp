/*
 * Hands whatever touches or enters the object to the DealDamage found at creation. Each handler
 * checks its own switch first, then goes through the whole tag list and attacks once per matching
 * entry. They differ in whose tag counts: a collision takes that of the struck body's object, a
 * trigger that of the entering collider's own object, even though the body it belongs to is the
 * one attacked.
 */
#include "combat/Hazard.h"

#include "combat/DealDamage.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"

namespace ct {

void Hazard::Describe(ComponentTypeBuilder<Hazard>& t) {
  t.Name("Hazard");
  t.Requires<DealDamage>();
  t.Requires<AudioSource>();
  t.Field("pushForce", &Hazard::pushForce);
  t.Field("pushHeight", &Hazard::pushHeight);
  t.Field("damage", &Hazard::damage);
  t.Field("triggerEnter", &Hazard::triggerEnter);
  t.Field("collisionEnter", &Hazard::collisionEnter);
  t.Field("effectedTags", &Hazard::effectedTags);
  t.Field("hitSound", &Hazard::hitSound);
}

void Hazard::OnCreate() {
  if (AudioSource* audio = Object().GetComponent<AudioSource>()) audio->playOnCreate = false;
  // Looked up once and kept as a handle; both handlers test it before each attack.
  dealDamage = Object().GetComponent<DealDamage>();
}

void Hazard::OnCollisionEnter(const Collision& collision) {
  if (!collisionEnter) return;
  // The other body: the object of its rigid body, or the collider's own when it has none.
  SceneObject& victim = collision.GetTransform().Object();
  for (const std::string& tag : effectedTags) {
    if (victim.tag != tag) continue;
    if (DealDamage* attack = dealDamage.Get()) attack->Attack(victim, damage, pushHeight, pushForce);
    AudioSource* audio = Object().GetComponent<AudioSource>();
    if (audio && !hitSound.Empty()) {
      // Assigned at every hit, so a changed hitSound is heard from the next contact on.
      audio->clip = hitSound;
      audio->Play();
    }
  }
}

void Hazard::OnTriggerEnter(Collider& other) {
  if (!triggerEnter) return;
  const std::string& enteringTag = other.Object().tag;
  // Knock back the body the entering collider belongs to.
  RigidBody* body = other.AttachedRigidBody();
  // A collider without a rigid body is its own victim: it cannot be pushed but can still lose hit
  // points.
  SceneObject& victim = body ? body->Object() : other.Object();
  for (const std::string& tag : effectedTags) {
    if (enteringTag != tag) continue;
    if (DealDamage* attack = dealDamage.Get()) attack->Attack(victim, damage, pushHeight, pushForce);
  }
}

}  // namespace ct
