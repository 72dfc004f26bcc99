#pragma once
// A label that shows while the player is near: the 3D text under its object is hidden until a
// body tagged "Player" enters the object's trigger volume, and hidden again when it leaves.

#include "engine/scene/ComponentType.h"

namespace ct {

/// Switches the text labels (WorldText) of its object's direct children: off at creation, on
/// when a collider tagged "Player" enters its trigger volume, off when one leaves.
class DemoTextFade final : public Component {
 public:
  /// No fields.
  static void Describe(ComponentTypeBuilder<DemoTextFade>& t);

  /// Hides the labels.
  void OnCreate() override;
  /// Shows the labels when `other` is tagged "Player".
  void OnTriggerEnter(Collider& other) override;
  /// Hides the labels when `other` is tagged "Player".
  void OnTriggerExit(Collider& other) override;

 private:
  void ShowLabels(bool show);
};

}  // namespace ct
