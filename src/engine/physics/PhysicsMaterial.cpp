/*
 * Reads and writes a collider's optional surface material as JSON, and works out the single
 * friction or bounciness value for two touching surfaces. Reading stops at the first key or value
 * it cannot take. Combining first settles on one mode by rank, then applies that mode to both
 * values. The only lasting state is the constant default material.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <fmt/format.h>

#include <algorithm>

namespace ct {

namespace {

// The order in which a pair with different modes picks one.
int Precedence(PhysicsMaterialCombine mode) {
  // These ranks are not the enum's own numbers: Multiply is 1 in scene data but ranks above
  // Minimum, which is 2 there, so comparing the raw values would pick the wrong mode.
  switch (mode) {
    case PhysicsMaterialCombine::Average: return 0;
    case PhysicsMaterialCombine::Minimum: return 1;
    case PhysicsMaterialCombine::Multiply: return 2;
    case PhysicsMaterialCombine::Maximum: return 3;
  }
  return 0;
}

Result<void> ReadCombine(const Json& j, PhysicsMaterialCombine& out, const FieldReadContext& ctx) {
  int v = 0;
  if (auto r = FieldCodec<int>::Read(j, v, ctx); !r) return r;
  // Checked before the cast, so a 4 in scene data becomes an error and `out` keeps its value.
  if (v < 0 || v > 3) return Error{fmt::format("combine mode {} is not 0..3", v)};
  out = PhysicsMaterialCombine(v);
  return Success();
}

}  // namespace

const PhysicsMaterial& DefaultPhysicsMaterial() {
  static const PhysicsMaterial material{.name = std::string(kDefaultPhysicsMaterialName)};
  return material;
}

float CombineMaterialValues(float a, PhysicsMaterialCombine modeA, float b,
                            PhysicsMaterialCombine modeB) {
  // Swapping the surfaces gives the same result, since two different modes never share a rank.
  // Minimum with 0.5 against Multiply with 0.4 ranks 1 against 2, so the result is 0.5 * 0.4 =
  // 0.2.
  PhysicsMaterialCombine mode = Precedence(modeA) >= Precedence(modeB) ? modeA : modeB;
  switch (mode) {
    case PhysicsMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicsMaterialCombine::Multiply: return a * b;
    case PhysicsMaterialCombine::Minimum: return std::min(a, b);
    case PhysicsMaterialCombine::Maximum: return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

Result<void> FieldCodec<std::optional<PhysicsMaterial>>::Read(const Json& j,
                                                            std::optional<PhysicsMaterial>& out,
                                                            const FieldReadContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return Success();
  }
  if (!j.is_object()) {
    return Error{fmt::format("expected a physics material object or null, got {}", JsonKindName(j))};
  }
  // Filled apart from `out`, so a failure at a later key leaves the caller's material as it was.
  PhysicsMaterial m;
  for (const auto& [key, value] : j.items()) {
    Result<void> r = Success();
    if (key == "name") {
      r = FieldCodec<std::string>::Read(value, m.name, ctx);
    } else if (key == "dynamicFriction") {
      r = FieldCodec<float>::Read(value, m.dynamicFriction, ctx);
    } else if (key == "staticFriction") {
      r = FieldCodec<float>::Read(value, m.staticFriction, ctx);
    } else if (key == "bounciness") {
      r = FieldCodec<float>::Read(value, m.bounciness, ctx);
    } else if (key == "frictionCombine") {
      r = ReadCombine(value, m.frictionCombine, ctx);
    } else if (key == "bounceCombine") {
      r = ReadCombine(value, m.bounceCombine, ctx);
    } else {
      return Error{fmt::format("physics material has no field \"{}\"", key)};
    }
    if (!r) return Error{fmt::format("{}: {}", key, r.Message())};
  }
  out = std::move(m);
  return Success();
}

Json FieldCodec<std::optional<PhysicsMaterial>>::Write(const std::optional<PhysicsMaterial>& v,
                                                     const FieldWriteContext&) {
  if (!v) return nullptr;
  // Modes go out as the integers ReadCombine accepts.
  return Json{{"name", v->name},
              {"dynamicFriction", v->dynamicFriction},
              {"staticFriction", v->staticFriction},
              {"bounciness", v->bounciness},
              {"frictionCombine", int(v->frictionCombine)},
              {"bounceCombine", int(v->bounceCombine)}};
}

}  // namespace ct
