/*
 * Lifts bodies and times the player from the same per-step trigger report; OnTriggerExit clears
 * the timer that OnTriggerStay builds up.
 */
#include "level_objects/Goal.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Tags.h"

namespace ct {

void Goal::Describe(ComponentTypeBuilder<Goal>& t) {
  t.Name("Goal");
  t.Requires<CapsuleCollider>();
  t.Field("lift", &Goal::lift);
  t.Field("loadDelay", &Goal::loadDelay);
  t.Field("nextLevelIndex", &Goal::nextLevelIndex);
}

void Goal::OnCreate() {
  if (Collider* volume = Object().GetComponent<Collider>()) volume->isTrigger = true;
}

void Goal::OnTriggerStay(Collider& other) {
  SceneObject& o = other.Object();
  // The lift comes before the tag test so that bodies other than the player rise too.
  if (RigidBody* body = o.GetComponent<RigidBody>()) body->AddForce(kWorldUp * lift, ForceMode::Force);
  if (o.tag != kPlayerTag) return;
  counter += GetEngine().GetTime().DeltaTime();
  if (counter > loadDelay && !reloadRequested) {
    // Set before the request, since stay reports can go on arriving until the scene is replaced.
    reloadRequested = true;
    GetEngine().LoadScene(GetScene().BuildIndex());
  }
}

void Goal::OnTriggerExit(Collider& other) {
  if (other.Object().tag == kPlayerTag) counter = 0;
}

}  // namespace ct
