// Field tables and behaviour of the UI components.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/UiRect.h"

namespace ct {

void UiRect::Describe(ComponentTypeBuilder<UiRect>& t) {
  t.Name("UiRect");
  t.Field("anchorMin", &UiRect::anchorMin);
  t.Field("anchorMax", &UiRect::anchorMax);
  t.Field("pivot", &UiRect::pivot);
  t.Field("position", &UiRect::position);
  t.Field("size", &UiRect::size);
}

// Fixed and stretched elements share one formula. In a parent 800 pixels wide at scale 1, anchors
// 0 and 1, size -40, pivot 0.5 and position 0 give a span of 800, a width of 760 and a left edge
// 400 - 380 = 20 pixels in. The parent's rectangle must be laid out first, as it is the input
// here.
ScreenRect UiRect::Layout(const ScreenRect& parent, float scale) {
  Vec2 anchorLo = parent.min + parent.size * anchorMin;
  Vec2 anchorHi = parent.min + parent.size * anchorMax;
  Vec2 span = anchorHi - anchorLo;
  // A negative size beyond the span would turn the rectangle inside out; held at zero, it contains
  // no point.
  Vec2 sz = glm::max(span + size * scale, Vec2(0, 0));
  Vec2 pivotPoint = anchorLo + span * pivot + position * scale;
  screenRect_ = {pivotPoint - sz * pivot, sz};
  return screenRect_;
}

void Canvas::Describe(ComponentTypeBuilder<Canvas>& t) {
  t.Name("Canvas");
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("navigation", &Canvas::navigation);
}

// Works on base-2 logarithms of the two ratios. With a reference of 1000×1000 and a screen of
// 4000×1000 they are 2 and 0, so match 0 gives scale 4, match 1 gives 1 and match 0.5 gives 2.
float Canvas::ScaleFor(Vec2 screen) const {
  // The floors of 1 here and on the screen's sides keep zero out of the division and the
  // logarithms.
  Vec2 reference = glm::max(referenceResolution, Vec2(1, 1));
  float byWidth = std::log2(std::max(screen.x, 1.0f) / reference.x);
  float byHeight = std::log2(std::max(screen.y, 1.0f) / reference.y);
  // Blending the logarithms keeps a screen twice as wide and half as high at scale 1 for match 0.5.
  return std::exp2(byWidth + (byHeight - byWidth) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

void UiPanel::Describe(ComponentTypeBuilder<UiPanel>& t) {
  t.Name("UiPanel");
  t.Requires<UiRect>();
  t.Field("color", &UiPanel::color);
  t.Field("texture", &UiPanel::texture);
  t.Field("raycastTarget", &UiPanel::raycastTarget);
  t.Field("modal", &UiPanel::modal);
}

void UiText::Describe(ComponentTypeBuilder<UiText>& t) {
  t.Name("UiText");
  t.Requires<UiRect>();
  t.Field("text", &UiText::text);
  t.Field("fontSize", &UiText::fontSize);
  t.Field("color", &UiText::color);
  t.Field("alignment", &UiText::alignment);
  t.Field("raycastTarget", &UiText::raycastTarget);
}

void UiImage::Describe(ComponentTypeBuilder<UiImage>& t) {
  t.Name("UiImage");
  t.Requires<UiRect>();
  t.Field("texture", &UiImage::texture);
  t.Field("color", &UiImage::color);
  t.Field("fillMethod", &UiImage::fillMethod);
  // Bound to the member itself, so a value written through the table skips SetFillAmount's clamp;
  // FillAmount therefore clamps on reading too.
  t.Field("fillAmount", &UiImage::fillAmount_);
  t.Field("raycastTarget", &UiImage::raycastTarget);
}

float UiImage::FillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }
void UiImage::SetFillAmount(float amount01) { fillAmount_ = std::clamp(amount01, 0.0f, 1.0f); }
void UiImage::OnCreate() { SetFillAmount(fillAmount_); }

void UiButton::Describe(ComponentTypeBuilder<UiButton>& t) {
  t.Name("UiButton");
  t.Requires<UiRect>();
  t.Field("target", &UiButton::target);
  t.Field("component", &UiButton::component);
  t.Field("operation", &UiButton::operation);
  t.Field("argument", &UiButton::argument);
  t.Field("interactable", &UiButton::interactable);
  t.Operation("Click", &UiButton::Click);
}

void UiButton::Click() {
  // The button's own object is never null, so the error below can only come from the target
  // handle.
  SceneObject* object = target ? target.Get() : &Object();
  if (!object) {
    Log::Error(fmt::format("Button's target object is gone; \"{}\" is not called", operation), ContextPath());
    return;
  }
  Component* receiver = nullptr;
  // The first component with exactly this type name gets the call; a second of that type is not
  // reached.
  for (const auto& c : object->Components()) {
    if (c->Type().Name() == component) {
      receiver = c.get();
      break;
    }
  }
  if (!receiver) {
    Log::Error(fmt::format("Button's target \"{}\" has no component {}", object->Path(), component), ContextPath());
    return;
  }
  const OperationInfo* op = receiver->Type().FindOperation(operation);
  if (!op) {
    Log::Error(fmt::format("{} has no operation \"{}\" for a button to call", component, operation), ContextPath());
    return;
  }
  // An int is passed either way; an operation that takes none gets 0.
  op->call(*receiver, op->takesInt ? argument : 0);
}

}  // namespace ct
