/*
 * Runs a chest's lid animation as an endless chain of routines. Each cycle sets "open", waits two
 * seconds, sets "close", waits two more and starts its successor, so a full cycle takes four
 * seconds.
 */
#include "level_objects/ChestDemo.h"

#include "engine/assets/ReferenceCodecs.h"
#include "engine/scene/SceneObject.h"

namespace ct {

namespace {
constexpr float kSecondsEachWay = 2;
}  // namespace

void ChestDemo::Describe(ComponentTypeBuilder<ChestDemo>& t) {
  t.Name("ChestDemo");
  t.Field("chestAnim", &ChestDemo::chestAnim);
}

void ChestDemo::OnCreate() {
  chestAnim = Handle<Animator>(Object().GetComponent<Animator>());
  StartRoutine(OpenCloseChest());
}

Routine ChestDemo::OpenCloseChest() {
  // A chest without an animator keeps its rhythm and shows nothing.
  if (Animator* anim = chestAnim.Get()) anim->SetTrigger("open");
  co_await WaitForSeconds{kSecondsEachWay};
  if (Animator* anim = chestAnim.Get()) anim->SetTrigger("close");
  co_await WaitForSeconds{kSecondsEachWay};
  // The new routine replaces a loop: this one ends right after starting it.
  StartRoutine(OpenCloseChest());
}

}  // namespace ct
