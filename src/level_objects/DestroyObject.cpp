/*
 * Does all its work in one pass at start: gathers the direct children, optionally detaches them,
 * pushes those with a rigid body, plays the sound, then schedules the removal.
 */
#include "level_objects/DestroyObject.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace ct {

void DestroyObject::Describe(ComponentTypeBuilder<DestroyObject>& t) {
  t.Name("DestroyObject");
  t.Field("destroySound", &DestroyObject::destroySound);
  t.Field("delay", &DestroyObject::delay);
  t.Field("destroyChildren", &DestroyObject::destroyChildren);
  t.Field("pushChildAmount", &DestroyObject::pushChildAmount);
}

void DestroyObject::OnStart() {
  // The handles are gathered first because DetachChildren empties the child list, and the loop
  // below still has to reach the released children.
  std::vector<Handle<SceneObject>> children;
  for (const auto& child : Object().Children()) children.emplace_back(child.get());
  if (!destroyChildren) GetTransform().DetachChildren();

  const Vec3 centre = GetTransform().Position();
  for (const Handle<SceneObject>& handle : children) {
    SceneObject* child = handle.Get();
    if (!child || pushChildAmount == 0) continue;
    RigidBody* body = child->GetComponent<RigidBody>();
    if (!body) continue;
    // The push grows with distance: with `pushChildAmount` 2, a child 3 m from the centre gets 6
    // N, and one exactly at the centre gets none.
    body->AddForce((child->transform.Position() - centre) * pushChildAmount, ForceMode::Force);
    body->AddTorque(GetEngine().GetRandom().InsideUnitSphere(), ForceMode::Force);
  }

  if (!destroySound.Empty()) AudioSource::PlayClipAtPoint(GetEngine(), destroySound, centre);
  GetScene().Destroy(Object(), delay);
}

}  // namespace ct
