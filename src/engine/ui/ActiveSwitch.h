#pragma once
// A switch for buttons in scene data: one press shows some objects and hides others (a panel's
// open and close buttons, a menu that swaps screens).

#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/HandleCodec.h"

namespace ct {

/// Shows and hides the objects it lists when its "Apply" operation runs (a button's click).
/// Gone objects are skipped.
class ActiveSwitch final : public Component {
 public:
  /// The field table: "show", "hide"; the operation "Apply".
  static void Describe(ComponentTypeBuilder<ActiveSwitch>& t);

  /// Activated by Apply.
  std::vector<Handle<SceneObject>> show;
  /// Deactivated by Apply, after `show`.
  std::vector<Handle<SceneObject>> hide;

  /// Activates every object of `show`, then deactivates every object of `hide`.
  void Apply();
};

}  // namespace ct
