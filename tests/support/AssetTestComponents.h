#pragma once
// Small component classes for the tests of scene files, with one field of every kind a file
// can hold. RegisterAssetTestComponents() makes them known to scene files.

#include <string>
#include <vector>

#include "engine/assets/ReferenceCodecs.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace ct::test {

/// Every kind of field, and what its fields held when its creation callback ran.
class AssetProbe : public Component {
 public:
  static void Describe(ComponentTypeBuilder<AssetProbe>& t) {
    t.Name("AssetProbe");
    t.Field("speed", &AssetProbe::speed);
    t.Field("count", &AssetProbe::count);
    t.Field("label", &AssetProbe::label);
    t.Field("flag", &AssetProbe::flag);
    t.Field("offset", &AssetProbe::offset);
    t.Field("turn", &AssetProbe::turn);
    t.Field("tint", &AssetProbe::tint);
    t.Field("target", &AssetProbe::target);
    t.Field("partner", &AssetProbe::partner);
    t.Field("route", &AssetProbe::route);
    t.Field("spawn", &AssetProbe::spawn);
  }

  float speed = 1.5f;
  int count = 3;
  std::string label = "probe";
  bool flag = false;
  Vec3 offset{0, 1, 0};
  Quat turn = IdentityRotation();
  Color tint;
  Handle<SceneObject> target;
  Handle<AssetProbe> partner;
  std::vector<Handle<SceneObject>> route;
  TemplateRef spawn;

  /// Set by the creation callback: the fields as they were then.
  bool created = false;
  float speedAtCreation = 0;
  SceneObject* targetAtCreation = nullptr;

  void OnCreate() override {
    created = true;
    speedAtCreation = speed;
    targetAtCreation = target.Get();
  }
};

/// A companion that AssetMover requires.
class AssetBody : public Component {
 public:
  static void Describe(ComponentTypeBuilder<AssetBody>& t) {
    t.Name("AssetBody");
    t.Field("mass", &AssetBody::mass);
  }
  float mass = 1;
};

/// Requires an AssetBody, as a behaviour requires its rigid body.
class AssetMover : public Component {
 public:
  static void Describe(ComponentTypeBuilder<AssetMover>& t) {
    t.Name("AssetMover");
    t.Requires<AssetBody>();
    t.Field("pace", &AssetMover::pace);
  }
  float pace = 2;
};

/// Makes the classes above known to scene files (safe to call again).
inline void RegisterAssetTestComponents() {
  ComponentRegistry::Global().Register<AssetProbe>();
  ComponentRegistry::Global().Register<AssetBody>();
  ComponentRegistry::Global().Register<AssetMover>();
}

}  // namespace ct::test
