#pragma once
// A component that writes every hook it receives to a shared trace, and can run an action in
// any hook, for tests of the frame order.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace ct::test {

/// Lines of the form "Object.Hook", in call order.
using Trace = std::vector<std::string>;

class Tracer : public Component {
 public:
  static void Describe(ComponentTypeBuilder<Tracer>& t) {
    t.Name("Tracer");
    t.Field("label", &Tracer::label);
    t.Operation("Ping", &Tracer::Ping);
  }

  /// Where every tracer writes; set by the test (TraceScope), null writes nothing.
  static inline Trace* sink = nullptr;
  /// Written instead of the object's name when set.
  std::string label;
  /// Optional action per hook name ("OnFrame", ...), run after the line is written.
  std::map<std::string, std::function<void(Tracer&)>> actions;

  void OnCreate() override { Hit("OnCreate"); }
  void OnStart() override { Hit("OnStart"); }
  void OnPhysicsStep() override { Hit("OnPhysicsStep"); }
  void OnFrame() override { Hit("OnFrame"); }
  void OnLateFrame() override { Hit("OnLateFrame"); }
  void OnGui() override {
    Hit(GetEngine().CurrentGuiPass() == GuiPass::Layout ? "OnGui(layout)" : "OnGui(draw)");
  }
  void OnRemove() override { Hit("OnRemove"); }
  void Ping() { Hit("Ping"); }

 private:
  void Hit(const std::string& hook) {
    if (sink) sink->push_back((label.empty() ? Object().name : label) + "." + hook);
    if (auto it = actions.find(hook); it != actions.end()) it->second(*this);
  }
};

/// Points every tracer at `trace` while it lives.
class TraceScope {
 public:
  explicit TraceScope(Trace& trace) { Tracer::sink = &trace; }
  ~TraceScope() { Tracer::sink = nullptr; }
};

}  // namespace ct::test
