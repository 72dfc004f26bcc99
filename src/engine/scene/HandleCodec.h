#pragma once
// Scene data for fields that hold a Handle to a scene object or to a component. A reference is
// written as a path of names from the root of the file ("Level/Platform/Waypoint1"), as "#id"
// for an object given an "id" in the file, or as null for none.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/ComponentType.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace ct {

namespace detail {

/// Reads a reference text or null; `resolved` is null for a null reference.
inline Result<void> ReadReference(const Json& j, SceneObject*& resolved,
                                  const FieldReadContext& ctx) {
  if (j.is_null()) {
    resolved = nullptr;
    return Success();
  }
  if (!j.is_string()) {
    return Error{fmt::format("expected a reference (a path, \"#id\" or null), got {}",
                             JsonKindName(j))};
  }
  const std::string& text = j.get_ref<const std::string&>();
  if (text.empty()) return Error{"an empty reference: write null for none"};
  Result<SceneObject*> found = ctx.ResolveObject(text);
  if (!found) return found.GetError();
  resolved = found.Value();
  return Success();
}

/// The reference text of `object`, or null when it cannot be named (gone, another scene).
inline Json WriteReference(const SceneObject* object, const FieldWriteContext& ctx) {
  if (!object) return nullptr;
  std::string text = ctx.ReferenceTo(*object);
  if (text.empty()) return nullptr;
  return text;
}

template <class C>
std::string ComponentKindName() {
  if constexpr (requires(ComponentTypeBuilder<C>& b) { C::Describe(b); }) {
    return ComponentTypeOf<C>().Name();
  } else {
    return "component of the kind this field needs";
  }
}

}  // namespace detail

/// A reference to a scene object.
template <>
struct FieldCodec<Handle<SceneObject>> {
  static constexpr std::string_view kTypeName = "object";
  static Result<void> Read(const Json& j, Handle<SceneObject>& out, const FieldReadContext& ctx) {
    SceneObject* target = nullptr;
    if (auto r = detail::ReadReference(j, target, ctx); !r) return r;
    out = Handle<SceneObject>(target);
    return Success();
  }
  static Json Write(const Handle<SceneObject>& v, const FieldWriteContext& ctx) {
    return detail::WriteReference(v.Get(), ctx);
  }
};

/// A reference to a component: the object is named, and the field takes that object's first
/// component of type C. Naming an object without one is an error.
template <class C>
struct FieldCodec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr std::string_view kTypeName = "component";
  static Result<void> Read(const Json& j, Handle<C>& out, const FieldReadContext& ctx) {
    SceneObject* target = nullptr;
    if (auto r = detail::ReadReference(j, target, ctx); !r) return r;
    if (!target) {
      out = Handle<C>();
      return Success();
    }
    C* component = target->GetComponent<C>();
    if (!component) {
      return Error{fmt::format("\"{}\" has no {}", j.get_ref<const std::string&>(),
                               detail::ComponentKindName<C>())};
    }
    out = Handle<C>(component);
    return Success();
  }
  static Json Write(const Handle<C>& v, const FieldWriteContext& ctx) {
    C* component = v.Get();
    return detail::WriteReference(component ? &component->Object() : nullptr, ctx);
  }
};

}  // namespace ct
