/*
 * Shows and hides the text labels on the direct children: creation hides them, and the trigger
 * handlers call ShowLabels for player-tagged colliders. No state is kept between calls, so the
 * latest enter or exit decides what is seen.
 */
#include "level_objects/DemoTextFade.h"

#include "engine/physics/Collider.h"
#include "engine/render/WorldText.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Tags.h"

namespace ct {

void DemoTextFade::Describe(ComponentTypeBuilder<DemoTextFade>& t) { t.Name("DemoTextFade"); }

void DemoTextFade::OnCreate() { ShowLabels(false); }

void DemoTextFade::ShowLabels(bool show) {
  for (const auto& child : Object().Children()) {
    // A child without a label is not one of the labels.
    if (WorldText* label = child->GetComponent<WorldText>()) label->SetVisible(show);
  }
}

void DemoTextFade::OnTriggerEnter(Collider& other) {
  if (other.Object().tag == kPlayerTag) ShowLabels(true);
}

void DemoTextFade::OnTriggerExit(Collider& other) {
  if (other.Object().tag == kPlayerTag) ShowLabels(false);
}

}  // namespace ct
