// Health: the field table; creation; the hit flash; the frame update with death; impact damage.

#include "combat/Health.h"

#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "player/PlayerMove.h"
#include "player/Throwing.h"
#include "engine/render/Camera.h"

namespace ct {

namespace {

// Relative speed at which the impact sound reaches volume 1; half of it, 15, gives 0.5.
constexpr float kImpactSpeedForFullVolume = 30;
// Hit points per unit of speed and mass: a body of mass 2 at speed 20 costs 20 * 0.25 * 2 = 10.
constexpr float kBodyImpactFactor = 0.25f;
// Divides the whole-number speed of a hit without a rigid body: 20 / 6 costs 3 hit points, and
// anything below 6 costs none.
constexpr int kStaticImpactDivisor = 6;

}  // namespace

void Health::Describe(ComponentTypeBuilder<Health>& t) {
  t.Name("Health");
  t.Requires<AudioSource>();
  t.Field("impactSound", &Health::impactSound);
  t.Field("hurtSound", &Health::hurtSound);
  t.Field("deadSound", &Health::deadSound);
  t.Field("currentHealth", &Health::currentHealth);
  t.Field("takeImpactDmg", &Health::takeImpactDmg);
  t.Field("onlyRigidbodyImpact", &Health::onlyRigidbodyImpact);
  t.Field("respawn", &Health::respawn);
  t.Field("impactFilterTag", &Health::impactFilterTag);
  t.Field("hitFlashDelay", &Health::hitFlashDelay);
  t.Field("flashDuration", &Health::flashDuration);
  t.Field("hitFlashColor", &Health::hitFlashColor);
  t.Field("flashObject", &Health::flashObject);
  t.Field("spawnOnDeath", &Health::spawnOnDeath);
  t.Field("dead", &Health::dead);
  t.Field("flashing", &Health::flashing);
  t.Field("respawnPos", &Health::respawnPos);
}

// Does nothing when the flash object is gone or has no renderer, so callers need not check.
void Health::SetFlashColor(const Color& color) {
  SceneObject* target = flashObject.Get();
  if (Renderer* r = target ? target->GetComponent<Renderer>() : nullptr) r->material.color = color;
}

// ---- Creation ---------------------------------------------------------------------------------

void Health::OnCreate() {
  SceneObject& self = Object();
  if (currentHealth <= 0) {
    Log::Warning(self.name +
                 " has 'currentHealth' set to 0 or less in 'Health' script: it has died upon "
                 "scene start");
  }
  if (AudioSource* audio = self.GetComponent<AudioSource>()) audio->playOnCreate = false;
  // The fallback has to be set before the colour is read below, or originalColor would not come
  // from the object that flashes.
  if (!flashObject) flashObject = &self;
  SceneObject* target = flashObject.Get();
  if (Renderer* r = target ? target->GetComponent<Renderer>() : nullptr) originalColor = r->material.color;
  // Respawning restores this value. The comparison value h stays 0 until the first frame update,
  // so a positive starting health is not taken for a drop.
  defHealth = currentHealth;
  respawnPos = GetTransform().Position();
  isDeath = false;
  isaudio = true;
  Flash();
}

// ---- The hit flash ----------------------------------------------------------------------------

void Health::Flash() {
  // The colour is set before the phase may toggle, so a new phase shows from the next call on.
  SetFlashColor(hitColor ? hitFlashColor : originalColor);
  const double now = GetEngine().GetTime().GameTime();
  if (now > nextFlash) {
    hitColor = !hitColor;
    nextFlash = now + hitFlashDelay;
  }
}

// ---- Every frame ------------------------------------------------------------------------------

void Health::OnFrame() {
  const double now = GetEngine().GetTime().GameTime();
  // Only a drop counts; healing passes unnoticed. A further drop during a flash moves its end to
  // flashDuration from now.
  if (currentHealth < h) {
    flashing = true;
    stopFlashTime = now + flashDuration;
    if (!hurtSound.Empty()) AudioSource::PlayClipAtPoint(GetEngine(), hurtSound, GetTransform().Position());
  }
  // Taken before Death runs, so the refill on a respawn looks like a rise in the next frame and
  // starts no flash.
  h = currentHealth;
  if (flashing) {
    Flash();
    if (now > stopFlashTime) {
      // The flash may end in either phase, so the resting colour is put back explicitly.
      SetFlashColor(originalColor);
      flashing = false;
    }
  }
  dead = currentHealth <= 0;
  // Runs again in each frame that finds no health left; isaudio keeps the death sound from
  // repeating.
  if (currentHealth <= 0) Death();
}

void Health::Death() {
  SceneObject& self = Object();
  Scene& scene = GetScene();
  // A dying player throws what he carries, before the game stops.
  if (self.tag == kPlayerTag) {
    throwing = self.GetComponent<Throwing>();
    if (Throwing* carrier = throwing.Get(); carrier && carrier->HoldsPickup()) carrier->ThrowPickup();
  }

  if (!deadSound.Empty() && isaudio) {
    const Camera* camera = Camera::Main(scene);
    // Without a main camera the sound plays where the object is.
    const Vec3 at = camera ? camera->GetTransform().Position() : GetTransform().Position();
    AudioSource::PlayClipAtPoint(GetEngine(), deadSound, at);
    flashing = false;
    SetFlashColor(originalColor);
    isaudio = false;
  }

  // Tested before the player's tag, so a player with respawn set goes back to respawnPos and the
  // run does not end.
  if (respawn) {
    // Without this the body would carry its old speed, such as that of a fall, into the respawn
    // point.
    if (RigidBody* body = self.GetComponent<RigidBody>()) body->SetVelocity(Vec3(0));
    GetTransform().SetPosition(respawnPos);
    dead = false;
    currentHealth = defHealth;
    return;
  }
  if (self.tag == kPlayerTag) {
    if (PlayerMove* move = self.GetComponent<PlayerMove>()) move->death = true;
    GetEngine().GetTime().SetTimeScale(0);
    isDeath = true;
    return;
  }
  // Copies go up where the object was, even though it is on its way out.
  const Vec3 at = GetTransform().Position();
  scene.Destroy(self);
  for (const TemplateRef& remains : spawnOnDeath) {
    if (!remains.Empty()) Instantiate(scene, remains, at, IdentityRotation());
  }
}

// ---- Impact damage ----------------------------------------------------------------------------

void Health::OnCollisionEnter(const Collision& collision) {
  const float relativeSpeed = glm::length(collision.relativeVelocity);
  AudioSource* audio = Object().GetComponent<AudioSource>();
  // A sound still playing is not cut off; such a hit stays silent but goes on to the damage rules
  // below.
  if (audio && !audio->IsPlaying() && !impactSound.Empty()) {
    audio->clip = impactSound;
    audio->SetVolume(relativeSpeed / kImpactSpeedForFullVolume);
    audio->Play();
  }
  if (!takeImpactDmg) return;
  const std::string& otherTag = collision.GetTransform().Object().tag;
  for (const std::string& filtered : impactFilterTag) {
    if (otherTag == filtered) return;
  }
  const RigidBody* other = collision.rigidBody;
  if (onlyRigidbodyImpact && !other) return;
  if (other) {
    // Uses the other body's own speed, not the relative one, so running into a body at rest costs
    // nothing. The cast drops the fraction: 7.9 becomes 7.
    hitForce = int(glm::length(other->Velocity()) * kBodyImpactFactor * other->mass);
  } else {
    hitForce = int(relativeSpeed) / kStaticImpactDivisor;
  }
  // Only the number changes here; the next frame update notices the drop and handles the flash and
  // death.
  currentHealth -= hitForce;
}

}  // namespace ct
