#pragma once
// An on/off setting of a component that tells the component when it is switched, so that the
// engine keeps what depends on it (a collider in the physics world) up to date without looking
// at every component again. Reads and assigns like a bool.

#include <string_view>

#include "engine/scene/FieldCodec.h"

namespace ct {

class Component;

/// A bool member of a component. Lives inside its component; copies only its value.
class ComponentFlag {
 public:
  ComponentFlag(Component& owner, bool value) : owner_(owner), value_(value) {}
  ComponentFlag(const ComponentFlag&) = delete;
  ComponentFlag& operator=(const ComponentFlag& other) { return *this = other.value_; }
  /// Sets the value; a change is told to the owner.
  ComponentFlag& operator=(bool value);
  operator bool() const { return value_; }

 private:
  Component& owner_;
  bool value_;
};

template <>
struct FieldCodec<ComponentFlag> {
  static constexpr std::string_view kTypeName = "bool";
  static Result<void> Read(const Json& j, ComponentFlag& out, const FieldReadContext& ctx) {
    bool value = out;
    if (auto r = FieldCodec<bool>::Read(j, value, ctx); !r) return r;
    out = value;
    return {};
  }
  static Json Write(const ComponentFlag& v, const FieldWriteContext&) { return bool(v); }
};

}  // namespace ct
