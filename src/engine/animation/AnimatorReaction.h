#pragma once
// How a model reacts to its animator's parameters, as scene data: each reaction moves, turns or
// scales one object of the model away from its rest pose.

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/FieldCodec.h"

namespace ct {

/// What a reaction does.
enum class ReactionKind {
  /// Turns the target about `axis` by parameter × `amount` degrees, clamped to ±`limit`,
  /// easing towards it at `rate` per second (a float parameter: a lean with speed).
  Lean = 0,
  /// Scales the target by 1 + parameter × `amount` along `axis` (clamped to ±`limit`) and
  /// the other way across it, keeping the volume roughly (a float parameter: a stretch).
  Stretch = 1,
  /// When a bool parameter turns true, squashes the target by `amount` along `axis` and lets
  /// it spring back over `duration` seconds (a landing).
  SquashOnRise = 2,
  /// While a bool parameter is true, turns the target about `axis` by `amount` degrees,
  /// easing at `rate` per second (arms up while holding, a fall on death).
  TurnWhileTrue = 3,
  /// A trigger parameter turns the target to `amount` degrees about `axis` over `duration`
  /// seconds and holds there; another reaction's trigger may turn it back (a lid).
  TurnOnTrigger = 4,
};

/// One reaction of an animator. Read from scene data as an object with the field names below.
struct AnimatorReaction {
  ReactionKind kind = ReactionKind::Lean;
  /// Name of the parameter it follows.
  std::string parameter;
  /// Path of the target below the animator's object ("Body/Head"); empty: the object itself.
  std::string target;
  /// Axis in the target's local axes.
  Vec3 axis{1, 0, 0};
  float amount = 0;
  float limit = 90;
  /// Easing speed: the fraction of the remaining way covered per second is 1 - e^(-rate).
  float rate = 10;
  float duration = 0.25f;
  /// Layer whose weight scales this reaction (0 is the base layer, always weight 1 unless set).
  int layer = 0;
  bool operator==(const AnimatorReaction&) const = default;
};

template <>
struct FieldCodec<AnimatorReaction> {
  static constexpr std::string_view kTypeName = "reaction";
  static Result<void> Read(const Json& j, AnimatorReaction& out, const FieldReadContext& ctx);
  static Json Write(const AnimatorReaction& v, const FieldWriteContext& ctx);
};

}  // namespace ct
