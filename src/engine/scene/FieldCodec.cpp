/*
 * Turns JSON into field values, and rotations back into JSON. Each Read checks the value's kind,
 * then its range where the type has one, and assigns `out` last, so an error leaves the field as
 * it was. Vectors, rotations and colours share ReadFloats, which fills a local array that the
 * codec then turns into its own type.
 */
#include "engine/scene/FieldCodec.h"

#include <cmath>
#include <limits>

namespace ct {

std::string_view JsonKindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    default: return "an unknown value";
  }
}

namespace {
// Whether a number read from a file converts to a finite float.
bool FitsFloat(double v) {
  // Compared as doubles, before any conversion, because casting a double beyond the float range is
  // undefined. 1e39 is refused, while a tiny value such as 1e-60 passes and becomes 0.
  return std::isfinite(v) && std::abs(v) <= double(std::numeric_limits<float>::max());
}

Result<void> ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
    if (minCount == maxCount) {
      return Error{fmt::format("expected a list of {} numbers, got {}", minCount, JsonKindName(j))};
    }
    return Error{fmt::format("expected a list of {} to {} numbers, got {}", minCount, maxCount,
                             JsonKindName(j))};
  }
  // Callers pass a maxCount of at most 4, the size of this array. Entries are gathered here first,
  // so [1, 2, "x"] fails without touching `out`.
  float tmp[4];
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      return Error{fmt::format("entry {}: expected a number, got {}", i, JsonKindName(j[i]))};
    }
    const double v = j[i].get<double>();
    if (!FitsFloat(v)) return Error{fmt::format("entry {}: {} is too large for a float", i, v)};
    tmp[i] = float(v);
  }
  // Only the entries present are copied; when the list is shorter than maxCount, the rest of `out`
  // keeps what the caller put there.
  for (std::size_t i = 0; i < j.size(); ++i) out[i] = tmp[i];
  return Success();
}
}  // namespace

Result<void> FieldCodec<bool>::Read(const Json& j, bool& out, const FieldReadContext&) {
  if (!j.is_boolean()) return Error{fmt::format("expected a bool, got {}", JsonKindName(j))};
  out = j.get<bool>();
  return Success();
}

Result<void> FieldCodec<int>::Read(const Json& j, int& out, const FieldReadContext&) {
  if (!j.is_number_integer()) {
    return Error{fmt::format("expected an integer, got {}", JsonKindName(j))};
  }
  auto v = j.get<int64_t>();
  // Tested as unsigned first: 18446744073709551615 read as int64_t becomes -1 and would pass the
  // signed check below.
  if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) {
    return Error{"integer out of range"};
  }
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    return Error{"integer out of range"};
  }
  out = int(v);
  return Success();
}

Result<void> FieldCodec<float>::Read(const Json& j, float& out, const FieldReadContext&) {
  if (!j.is_number()) return Error{fmt::format("expected a number, got {}", JsonKindName(j))};
  const double v = j.get<double>();
  if (!FitsFloat(v)) return Error{fmt::format("{} is too large for a float", v)};
  out = float(v);
  return Success();
}

Result<void> FieldCodec<std::string>::Read(const Json& j, std::string& out,
                                           const FieldReadContext&) {
  if (!j.is_string()) return Error{fmt::format("expected a string, got {}", JsonKindName(j))};
  out = j.get<std::string>();
  return Success();
}

Result<void> FieldCodec<Vec2>::Read(const Json& j, Vec2& out, const FieldReadContext&) {
  float v[2];
  if (auto r = ReadFloats(j, v, 2, 2); !r) return r;
  out = {v[0], v[1]};
  return Success();
}

Result<void> FieldCodec<Vec3>::Read(const Json& j, Vec3& out, const FieldReadContext&) {
  float v[3];
  if (auto r = ReadFloats(j, v, 3, 3); !r) return r;
  out = {v[0], v[1], v[2]};
  return Success();
}

Result<void> FieldCodec<Quat>::Read(const Json& j, Quat& out, const FieldReadContext&) {
  float v[4];
  if (auto r = ReadFloats(j, v, 3, 4); !r) return r;
  if (j.size() == 3) {
    out = EulerToRotation({v[0], v[1], v[2]});
    return Success();
  }
  // The list has w last, but the constructor takes it first.
  Quat q(v[3], v[0], v[1], v[2]);
  // [0, 0, 0, 0] has no direction to normalise and is refused; [0, 0, 0, 2] has length 2 and
  // becomes [0, 0, 0, 1].
  if (glm::length(q) < 1e-6f) return Error{"a rotation of zero length"};
  // A saved rotation is already unit length; normalising it again could change its last bits.
  out = std::abs(glm::length(q) - 1.0f) > 1e-5f ? glm::normalize(q) : q;
  return Success();
}

Json FieldCodec<Quat>::Write(const Quat& v, const FieldWriteContext&) {
  // Euler angles read best; fall back to the exact quaternion when they would not give back
  // the same rotation, so that saving a loaded scene again writes the same file.
  Vec3 e = RotationToEuler(v);
  Quat back = EulerToRotation(e);
  // Compares component by component: a result with all signs flipped counts as different, though
  // it is the same rotation, and four numbers are written.
  if (back == v) return Json::array({e.x, e.y, e.z});
  return Json::array({v.x, v.y, v.z, v.w});
}

Result<void> FieldCodec<Color>::Read(const Json& j, Color& out, const FieldReadContext&) {
  // Alpha starts at 1, so [1, 0, 0] reads as opaque red; a fourth entry replaces it.
  float v[4] = {1, 1, 1, 1};
  if (auto r = ReadFloats(j, v, 3, 4); !r) return r;
  out = {v[0], v[1], v[2], v[3]};
  return Success();
}

}  // namespace ct
