/*
 * Turns a box trigger into water by reacting to the three trigger callbacks. Entering plays a
 * splash scaled by speed and swaps the body's drag for the water's, noting the old values; staying
 * applies the lift according to depth; leaving puts the noted values back. The two drag maps carry
 * that state from entry to exit, keyed by object, not by collider.
 */
#include "level_objects/Water.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Tags.h"

namespace ct {

namespace {
// Entering at this speed (metres per second) or faster splashes at full volume.
constexpr float kFullSplashSpeed = 5;
// Below this depth under the surface the lift fades out linearly.
constexpr float kFadeDepth = 0.4f;
// Drag values of a new rigid body, given to one whose own values were never recorded.
constexpr float kDefaultDrag = 0;
constexpr float kDefaultAngularDrag = 0.05f;

// Entry and exit both ask this, so a player whose drag was left alone on the way in is also left
// alone on the way out.
bool KeepsOwnDrag(const SceneObject& o, bool effectPlayerDrag) {
  return o.tag == kPlayerTag && !effectPlayerDrag;
}
}  // namespace

void Water::Describe(ComponentTypeBuilder<Water>& t) {
  t.Name("Water");
  t.Requires<BoxCollider>();
  t.Field("splashSound", &Water::splashSound);
  t.Field("force", &Water::force);
  t.Field("effectPlayerDrag", &Water::effectPlayerDrag);
  t.Field("resistance", &Water::resistance);
  t.Field("angularResistance", &Water::angularResistance);
}

void Water::OnCreate() {
  if (Object().tag != kWaterTag) {
    Object().tag = kWaterTag;
    Log::Warning("'Water' script attached to an object not tagged 'Water', it been assigned the tag 'Water'",
                 ContextPath());
  }
  if (Collider* volume = Object().GetComponent<Collider>()) volume->isTrigger = true;
}

float Water::SurfaceLine() const {
  const Collider* volume = Object().GetComponent<Collider>();
  // Half the height of the world-space bounds is added to the object's position, which is taken as
  // the middle of the volume. Without a collider the surface lies at the object's own height.
  const float halfHeight = volume ? volume->WorldBounds().extents.y : 0;
  return GetTransform().Position().y + halfHeight;
}

void Water::OnTriggerEnter(Collider& other) {
  SceneObject& o = other.Object();
  const Vec3 at = other.GetTransform().Position();
  RigidBody* body = o.GetComponent<RigidBody>();
  // Something without a rigid body has no speed to scale by and no drag to change, so it only
  // splashes, at the clip's default volume.
  if (!body) {
    if (!splashSound.Empty()) AudioSource::PlayClipAtPoint(GetEngine(), splashSound, at);
    return;
  }
  if (!splashSound.Empty()) {
    // The volume is proportional to speed: 2.5 m/s gives 2.5 / 5 = 0.5.
    AudioSource::PlayClipAtPoint(GetEngine(), splashSound, at,
                                 glm::length(body->Velocity()) / kFullSplashSpeed);
  }
  if (KeepsOwnDrag(o, effectPlayerDrag)) return;
  const Handle<SceneObject> key(&o);
  // A second collider of a body already inside must not take the water's drag for its own.
  if (!dragStore.contains(key)) {
    dragStore[key] = body->drag;
    angularStore[key] = body->angularDrag;
  }
  body->drag = resistance;
  body->angularDrag = angularResistance;
}

void Water::OnTriggerStay(Collider& other) {
  const float depth = SurfaceLine() - other.GetTransform().Position().y;
  RigidBody* body = other.Object().GetComponent<RigidBody>();
  if (!body) return;
  // At a depth of 0.2 the factor is 2 * 0.2 = 0.4, so the default 16.5 N becomes 6.6 N.
  body->AddForce(depth > kFadeDepth ? force : force * (2 * depth), ForceMode::Force);
}

void Water::OnTriggerExit(Collider& other) {
  SceneObject& o = other.Object();
  RigidBody* body = o.GetComponent<RigidBody>();
  if (!body) return;
  if (KeepsOwnDrag(o, effectPlayerDrag)) return;
  const Handle<SceneObject> key(&o);
  auto drag = dragStore.find(key);
  auto angular = angularStore.find(key);
  // The entries are erased once used, so the next entry records the body's drag afresh instead of
  // reusing old values.
  if (drag != dragStore.end() && angular != angularStore.end()) {
    body->drag = drag->second;
    body->angularDrag = angular->second;
    dragStore.erase(drag);
    angularStore.erase(angular);
    return;
  }
  body->drag = kDefaultDrag;
  body->angularDrag = kDefaultAngularDrag;
  Log::Info("Object left water: couldn't get drag values, restored to defaults", ContextPath());
}

}  // namespace ct
