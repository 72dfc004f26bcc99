/*
 * Converts animator reactions between JSON and their struct. Reading rejects unknown fields first,
 * then turns the kind's name into its enum value, reads the other members over their defaults and
 * checks the result as a whole. Writing puts out all nine fields, using the same table of kind
 * names.
 */
#include "engine/animation/AnimatorReaction.h"

#include <algorithm>
#include <array>

namespace ct {

namespace {

// Ordered as the values of ReactionKind: reading casts a position in this table to the enum, and
// writing indexes it by the enum. "squashOnRise" at position 2 is SquashOnRise = 2.
constexpr std::array<std::string_view, 5> kKindNames = {"lean", "stretch", "squashOnRise",
                                                         "turnWhileTrue", "turnOnTrigger"};

// A missing member is no error and leaves the default in `out`; a failure gets the member's name
// in front.
template <class T>
Result<void> ReadMember(const Json& j, std::string_view name, T& out, const FieldReadContext& ctx) {
  auto it = j.find(name);
  if (it == j.end()) return Success();
  if (auto r = FieldCodec<T>::Read(*it, out, ctx); !r) {
    return Error{fmt::format("{}: {}", name, r.Message())};
  }
  return Success();
}

}  // namespace

Result<void> FieldCodec<AnimatorReaction>::Read(const Json& j, AnimatorReaction& out,
                                                const FieldReadContext& ctx) {
  if (!j.is_object()) return Error{fmt::format("expected an object, got {}", JsonKindName(j))};
  static const std::array<std::string_view, 9> kKnown = {
      "kind", "parameter", "target", "axis", "amount", "limit", "rate", "duration", "layer"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(kKnown.begin(), kKnown.end(), it.key()) == kKnown.end()) {
      return Error{fmt::format("unknown field \"{}\"", it.key())};
    }
  }
  AnimatorReaction r;
  std::string kind;
  if (auto k = ReadMember(j, "kind", kind, ctx); !k) return k;
  auto found = std::find(kKindNames.begin(), kKindNames.end(), kind);
  if (found == kKindNames.end()) {
    return Error{fmt::format("kind: \"{}\" is none of lean, stretch, squashOnRise, "
                             "turnWhileTrue, turnOnTrigger", kind)};
  }
  r.kind = ReactionKind(found - kKindNames.begin());
  // All eight members are read before the loop looks at the results, so the first failure in this
  // order is reported.
  for (auto res : {ReadMember(j, "parameter", r.parameter, ctx), ReadMember(j, "target", r.target, ctx),
                   ReadMember(j, "axis", r.axis, ctx), ReadMember(j, "amount", r.amount, ctx),
                   ReadMember(j, "limit", r.limit, ctx), ReadMember(j, "rate", r.rate, ctx),
                   ReadMember(j, "duration", r.duration, ctx), ReadMember(j, "layer", r.layer, ctx)}) {
    if (!res) return res;
  }
  if (r.parameter.empty()) return Error{"parameter: a reaction needs the name of a parameter"};
  // The animator normalizes the axis, which needs a length above zero.
  if (glm::length(r.axis) < kMinDirectionLength) return Error{"axis: must not be zero"};
  // Assigned only after every check, so a failed read leaves the caller's value as it was.
  out = std::move(r);
  return Success();
}

Json FieldCodec<AnimatorReaction>::Write(const AnimatorReaction& v, const FieldWriteContext& ctx) {
  return {{"kind", kKindNames[std::size_t(v.kind)]},
          {"parameter", v.parameter},
          {"target", v.target},
          {"axis", FieldCodec<Vec3>::Write(v.axis, ctx)},
          {"amount", v.amount},
          {"limit", v.limit},
          {"rate", v.rate},
          {"duration", v.duration},
          {"layer", v.layer}};
}

}  // namespace ct
