#pragma once
// A component that draws with the immediate GUI whatever its script says, for UI tests.

#include <functional>

#include "engine/scene/ComponentType.h"
#include "engine/ui/ImmediateGui.h"

namespace ct::test {

/// Draws what its `script` says in each GUI call.
class GuiDrawer : public Component {
 public:
  static void Describe(ComponentTypeBuilder<GuiDrawer>& t) { t.Name("GuiDrawer"); }
  std::function<void(ImmediateGui&)> script;
  void OnGui() override {
    if (ImmediateGui* gui = ImmediateGui::For(*this)) script(*gui);
  }
};

}  // namespace ct::test
