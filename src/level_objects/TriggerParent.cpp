/*
 * Latches trigger callbacks into flags that another component can poll. Enter and stay callbacks,
 * filtered by the tag list, raise the flags; the late-frame pass lowers them, so a reader has to
 * look between the two, in its frame update.
 */
#include "level_objects/TriggerParent.h"

#include <algorithm>

#include "engine/assets/ReferenceCodecs.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace ct {

void TriggerParent::Describe(ComponentTypeBuilder<TriggerParent>& t) {
  t.Name("TriggerParent");
  t.Field("tagsToCheck", &TriggerParent::tagsToCheck);
  t.Field("collided", &TriggerParent::collided);
  t.Field("colliding", &TriggerParent::colliding);
  t.Field("hitObject", &TriggerParent::hitObject);
}

void TriggerParent::OnCreate() {
  const Collider* volume = Object().GetComponent<Collider>();
  if (!volume || !volume->isTrigger) {
    Log::Error("'TriggerParent' script attached to object which does not have a trigger collider",
               ContextPath());
  }
}

bool TriggerParent::Counts(const std::string& tag) const {
  return tagsToCheck.empty() ||
         std::find(tagsToCheck.begin(), tagsToCheck.end(), tag) != tagsToCheck.end();
}

void TriggerParent::OnTriggerEnter(Collider& other) {
  // Once raised, the flag survives later entries of bodies that do not count. Since `hitObject`
  // changes regardless, a reader should test `collided` before using the name.
  if (collided || Counts(other.Object().tag)) collided = true;
  // The entering body is named even when its tag does not count.
  hitObject = Handle<SceneObject>(&other.Object());
}

void TriggerParent::OnTriggerStay(Collider& other) {
  if (!Counts(other.Object().tag)) return;
  hitObject = Handle<SceneObject>(&other.Object());
  colliding = true;
}

void TriggerParent::OnLateFrame() {
  hitObject.Reset();
  collided = false;
  colliding = false;
}

}  // namespace ct
