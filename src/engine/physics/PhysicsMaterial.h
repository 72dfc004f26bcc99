#pragma once
// Surface properties of colliders (friction, bounciness) and how two touching surfaces combine
// them.

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/FieldCodec.h"

namespace ct {

/// How the values of two touching surfaces combine. The numbers are the ones scene data uses.
enum class PhysicsMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

/// Friction and bounciness of a collider's surface. A plain value: give a collider its own copy
/// through its `material` field. The solver uses one friction coefficient per contact, the
/// combined dynamic friction; `staticFriction` is kept for readers.
struct PhysicsMaterial {
  /// What readers call it ("Frictionless"); not used by the simulation.
  std::string name;
  /// Friction while sliding, usually 0..1.
  float dynamicFriction = 0.6f;
  /// Friction at rest, usually 0..1.
  float staticFriction = 0.6f;
  /// 0 keeps none of the speed into a surface, 1 keeps all of it.
  float bounciness = 0;
  /// How this surface's friction meets the other's.
  PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
  /// How this surface's bounciness meets the other's.
  PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

  bool operator==(const PhysicsMaterial&) const = default;
};

/// Name under which a collider without a material of its own reports the default material.
inline constexpr std::string_view kDefaultPhysicsMaterialName = "Default (Instance)";

/// The material of a collider that has none of its own: "Default (Instance)", friction 0.6,
/// bounciness 0, both combine modes average. Lives for the whole process.
const PhysicsMaterial& DefaultPhysicsMaterial();

/// Combines one property (friction or bounciness) of two touching surfaces. Equal modes use that
/// mode; different modes use the higher of average < minimum < multiply < maximum.
float CombineMaterialValues(float a, PhysicsMaterialCombine modeA, float b,
                            PhysicsMaterialCombine modeB);

/// Scene data of a collider's own material: null for none, or an object with any of "name",
/// "dynamicFriction", "staticFriction", "bounciness", "frictionCombine", "bounceCombine"
/// (missing keys keep the defaults of PhysicsMaterial).
template <>
struct FieldCodec<std::optional<PhysicsMaterial>> {
  static constexpr std::string_view kTypeName = "physicsMaterial";
  static Result<void> Read(const Json& j, std::optional<PhysicsMaterial>& out,
                           const FieldReadContext& ctx);
  static Json Write(const std::optional<PhysicsMaterial>& v, const FieldWriteContext& ctx);
};

}  // namespace ct
