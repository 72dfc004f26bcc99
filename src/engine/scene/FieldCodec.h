#pragma once
// How a field's value is read from and written to scene data (JSON). One codec per value type
// serves scene loading, saving and the debug inspector. A codec writes its output only when
// the whole value read correctly, so a bad value never half-applies.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/JsonParse.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace ct {

class SceneObject;

/// What codecs need from the file being read: the objects that references name.
class FieldReadContext {
 public:
  virtual ~FieldReadContext() = default;
  /// The object that `reference` names (a path from the scene root, or "#id").
  virtual Result<SceneObject*> ResolveObject(std::string_view reference) const = 0;
};

/// What codecs need from the file being written: how to name a referenced object.
class FieldWriteContext {
 public:
  virtual ~FieldWriteContext() = default;
  /// The reference text for `object` in the file being written.
  virtual std::string ReferenceTo(const SceneObject& object) const = 0;
};

/// Name of a JSON value's kind, for error messages ("number", "string", ...).
std::string_view JsonKindName(const Json& j);

/// Primary template: a field type without a codec does not compile.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static constexpr std::string_view kTypeName = "bool";
  static Result<void> Read(const Json& j, bool& out, const FieldReadContext&);
  static Json Write(const bool& v, const FieldWriteContext&) { return v; }
};

template <>
struct FieldCodec<int> {
  static constexpr std::string_view kTypeName = "int";
  static Result<void> Read(const Json& j, int& out, const FieldReadContext&);
  static Json Write(const int& v, const FieldWriteContext&) { return v; }
};

template <>
struct FieldCodec<float> {
  static constexpr std::string_view kTypeName = "float";
  static Result<void> Read(const Json& j, float& out, const FieldReadContext&);
  static Json Write(const float& v, const FieldWriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static constexpr std::string_view kTypeName = "string";
  static Result<void> Read(const Json& j, std::string& out, const FieldReadContext&);
  static Json Write(const std::string& v, const FieldWriteContext&) { return v; }
};

/// [x, y]
template <>
struct FieldCodec<Vec2> {
  static constexpr std::string_view kTypeName = "vec2";
  static Result<void> Read(const Json& j, Vec2& out, const FieldReadContext&);
  static Json Write(const Vec2& v, const FieldWriteContext&) { return Json::array({v.x, v.y}); }
};

/// [x, y, z]
template <>
struct FieldCodec<Vec3> {
  static constexpr std::string_view kTypeName = "vec3";
  static Result<void> Read(const Json& j, Vec3& out, const FieldReadContext&);
  static Json Write(const Vec3& v, const FieldWriteContext&) {
    return Json::array({v.x, v.y, v.z});
  }
};

/// Euler angles in degrees [x, y, z], or a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quat> {
  static constexpr std::string_view kTypeName = "rotation";
  static Result<void> Read(const Json& j, Quat& out, const FieldReadContext&);
  static Json Write(const Quat& v, const FieldWriteContext&);
};

/// [r, g, b] or [r, g, b, a], each 0..1.
template <>
struct FieldCodec<Color> {
  static constexpr std::string_view kTypeName = "color";
  static Result<void> Read(const Json& j, Color& out, const FieldReadContext&);
  static Json Write(const Color& v, const FieldWriteContext&) {
    return Json::array({v.r, v.g, v.b, v.a});
  }
};

/// Enumerations are stored as their numbers.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr std::string_view kTypeName = "enum";
  static Result<void> Read(const Json& j, E& out, const FieldReadContext& ctx) {
    int v = 0;
    if (auto r = FieldCodec<int>::Read(j, v, ctx); !r) return r;
    out = static_cast<E>(v);
    return Success();
  }
  static Json Write(const E& v, const FieldWriteContext&) { return static_cast<int>(v); }
};

/// Lists: a JSON array of the element's form.
template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr std::string_view kTypeName = "list";
  static Result<void> Read(const Json& j, std::vector<T>& out, const FieldReadContext& ctx) {
    if (!j.is_array()) return Error{fmt::format("expected a list, got {}", JsonKindName(j))};
    std::vector<T> values(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (auto r = FieldCodec<T>::Read(j[i], values[i], ctx); !r) {
        return Error{fmt::format("entry {}: {}", i, r.Message())};
      }
    }
    out = std::move(values);
    return Success();
  }
  static Json Write(const std::vector<T>& v, const FieldWriteContext& ctx) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
    return a;
  }
};

}  // namespace ct
