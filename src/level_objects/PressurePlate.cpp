/*
 * Turns per-step contact reports into an up or down state. OnTriggerStay raises
 * `pressedInLastStep_`, and the next OnPhysicsStep reads and clears it. Only a change of state
 * plays the sound or calls Show, which updates the colour and the target.
 */
#include "level_objects/PressurePlate.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/HandleCodec.h"

namespace ct {

void PressurePlate::Describe(ComponentTypeBuilder<PressurePlate>& t) {
  t.Name("PressurePlate");
  t.Requires<AudioSource>();
  t.Field("pressedByTag", &PressurePlate::pressedByTag);
  t.Field("target", &PressurePlate::target);
  t.Field("plate", &PressurePlate::plate);
  t.Field("upColor", &PressurePlate::upColor);
  t.Field("downColor", &PressurePlate::downColor);
  t.Field("pressSound", &PressurePlate::pressSound);
}

void PressurePlate::OnCreate() {
  if (!plate) plate = &Object();
  Show();
}

void PressurePlate::Show() {
  if (SceneObject* shown = plate.Get()) {
    if (Renderer* r = shown->GetComponent<Renderer>()) r->material.color = down_ ? downColor : upColor;
  }
  if (SceneObject* t = target.Get()) t->SetActive(!down_);
}

void PressurePlate::OnPhysicsStep() {
  // The reports of the step before this one say whether anything heavy is on the plate.
  const bool down = pressedInLastStep_;
  // Cleared every step so that a block has to report again to keep the plate down; its silence is
  // what releases the plate.
  pressedInLastStep_ = false;
  if (down == down_) return;
  down_ = down;
  if (down_ && !pressSound.Empty()) {
    if (AudioSource* audio = Object().GetComponent<AudioSource>()) {
      audio->clip = pressSound;
      audio->Play();
    }
  }
  Show();
}

void PressurePlate::OnTriggerStay(Collider& other) {
  // The tag is read from the body's object, not the collider's, so a block whose colliders sit on
  // child objects counts too.
  const RigidBody* body = other.AttachedRigidBody();
  if (body && body->Object().tag == pressedByTag) pressedInLastStep_ = true;
}

}  // namespace ct
