/*
 * Offers two object lists and one operation by name, and works through the lists in order, so an
 * object listed in both ends up inactive.
 */
#include "engine/ui/ActiveSwitch.h"

#include "engine/scene/SceneObject.h"

namespace ct {

void ActiveSwitch::Describe(ComponentTypeBuilder<ActiveSwitch>& t) {
  t.Name("ActiveSwitch");
  t.Field("show", &ActiveSwitch::show);
  t.Field("hide", &ActiveSwitch::hide);
  t.Operation("Apply", &ActiveSwitch::Apply);
}

void ActiveSwitch::Apply() {
  for (const Handle<SceneObject>& o : show) {
    if (SceneObject* object = o.Get()) object->SetActive(true);
  }
  for (const Handle<SceneObject>& o : hide) {
    if (SceneObject* object = o.Get()) object->SetActive(false);
  }
}

}  // namespace ct
