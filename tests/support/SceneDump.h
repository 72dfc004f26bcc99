#pragma once
// A scene as text, one line per object and per component field, for comparing two scenes in a
// test with a readable difference. References are written as scene paths.

#include <string>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Scene.h"

namespace ct::test {

/// Every object (path, tag, layer, active flag, local pose) and every component field value.
inline std::string DumpScene(const Scene& scene) {
  struct PathNames final : FieldWriteContext {
    std::string ReferenceTo(const SceneObject& o) const override {
      std::string reference(1, '@');
      reference += o.Path();
      return reference;
    }
  } names;
  std::string out;
  scene.ForEachObject([&](SceneObject& o) {
    const Transform& t = o.transform;
    // Adding zero folds -0 into 0: the same value, which files need not keep.
    Vec3 p = t.LocalPosition() + Vec3(0.0f), s = t.LocalScale() + Vec3(0.0f);
    Quat r = t.LocalRotation();
    r = Quat(r.w + 0.0f, r.x + 0.0f, r.y + 0.0f, r.z + 0.0f);
    out += fmt::format("{} tag={} layer={} active={} pos=({},{},{}) rot=({},{},{},{}) scale=({},{},{})\n",
                       o.Path(), o.tag, o.layer, o.ActiveSelf(), p.x, p.y, p.z, r.x, r.y, r.z,
                       r.w, s.x, s.y, s.z);
    for (const auto& c : o.Components()) {
      out += fmt::format("  {} enabled={}\n", c->Type().Name(), c->enabled);
      for (const FieldInfo& f : c->Type().Fields()) {
        out += fmt::format("    {}={}\n", f.name, f.write(*c, names).dump());
      }
    }
  });
  return out;
}

}  // namespace ct::test
