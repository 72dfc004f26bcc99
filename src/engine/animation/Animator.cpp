#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace ct {

void Animator::Describe(ComponentTypeBuilder<Animator>& t) {
  t.Name("Animator");
  t.Field("reactions", &Animator::reactions);
}

void Animator::SetFloat(std::string_view name, float value) { floats_.Write(name) = value; }

float Animator::GetFloat(std::string_view name) const {
  const float* value = floats_.Find(name);
  return value ? *value : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) { bools_.Write(name) = value; }

bool Animator::GetBool(std::string_view name) const {
  const bool* value = bools_.Find(name);
  return value && *value;
}

void Animator::SetTrigger(std::string_view name) { triggers_.Write(name) = true; }

void Animator::ResetTrigger(std::string_view name) {
  if (bool* set = triggers_.Find(name)) *set = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const bool* set = triggers_.Find(name);
  return set && *set;
}

namespace {
// The weight of a layer never set: the base layer shows, the others do not.
float UnsetLayerWeight(int layer) { return layer == 0 ? 1.0f : 0.0f; }
}  // namespace

void Animator::SetLayerWeight(int layer, float weight01) {
  layerWeights_.Write(layer) = std::clamp(weight01, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
  const float* weight = layerWeights_.Find(layer);
  return weight ? *weight : UnsetLayerWeight(layer);
}

float Animator::LayerWeight(ReactionState& s, int layer) {
  const float* weight = layerWeights_.Through(s.weightSlot, layer);
  return weight ? *weight : UnsetLayerWeight(layer);
}

void Animator::OnStart() {
  states_.clear();
  for (const AnimatorReaction& r : reactions) {
    ReactionState s;
    Transform* t = r.target.empty() ? &GetTransform() : GetTransform().Find(r.target);
    if (t) {
      s.target = Handle<SceneObject>(&t->Object());
      // As the transform would keep it when set back to rest.
      s.rest = {UnitRotation(t->LocalRotation()), t->LocalScale()};
    }
    // The first earlier reaction on the same target holds the shared pose (and angle).
    const std::size_t self = states_.size();
    s.poseOwner = self;
    s.angleOwner = self;
    for (std::size_t j = self; j-- > 0;) {
      if (states_[j].target != s.target) continue;
      s.poseOwner = j;
      if (reactions[j].kind == ReactionKind::TurnOnTrigger && r.kind == ReactionKind::TurnOnTrigger) {
        s.angleOwner = j;
      }
    }
    states_.push_back(s);
  }
}

void Animator::OnLateFrame() {
  // Reactions run on the frame's own time: a paused game (time scale 0) holds its pose.
  float dt = GetEngine().GetTime().FrameTime();
  // Every target starts from rest, so that several reactions on one target add up.
  for (ReactionState& s : states_) s.pose = s.rest;
  for (std::size_t i = 0; i < reactions.size() && i < states_.size(); ++i) {
    Apply(reactions[i], states_[i], states_[states_[i].poseOwner].pose, dt);
  }
  for (std::size_t i = 0; i < states_.size(); ++i) {
    const ReactionState& s = states_[i];
    if (s.poseOwner != i) continue;
    if (SceneObject* o = s.target.Get()) {
      o->transform.SetLocalRotation(s.pose.rotation);
      o->transform.SetLocalScale(s.pose.scale);
    }
  }
}

namespace {
float Ease(float current, float goal, float rate, float dt) {
  return goal + (current - goal) * std::exp(-rate * dt);
}

// Equal to the last bit, so that a result worked out from one is the result for the other
// (a -0 angle turns otherwise than a +0 one).
template <class V>
bool SameBits(const V& a, const V& b) {
  static_assert(std::is_trivially_copyable_v<V>);
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}

// The value behind a parameter slot, or a parameter's value before its first write (0, false).
template <class V>
V ValueOrUnset(const V* value) {
  return value ? *value : V{};
}
}  // namespace

void Animator::Apply(const AnimatorReaction& r, ReactionState& s, Pose& pose, float dt) {
  if (!s.target.Get()) return;
  const float weight = LayerWeight(s, r.layer);
  const Vec3 axis = glm::normalize(r.axis);
  auto turn = [&](float degrees) {
    const float angle = degrees * weight;
    if (!s.turnKnown || !SameBits(pose.rotation, s.turnFrom) || !SameBits(angle, s.turnDegrees) ||
        !SameBits(axis, s.turnAxis)) {
      s.turnKnown = true;
      s.turnFrom = pose.rotation;
      s.turnDegrees = angle;
      s.turnAxis = axis;
      s.turnTo = UnitRotation(pose.rotation * AngleAxis(angle, axis));
    }
    pose.rotation = s.turnTo;
  };
  auto squash = [&](float amount) {
    // Shorter along the axis, wider across it.
    float along = 1 - amount * weight;
    float across = 1 + 0.5f * amount * weight;
    Vec3 a = glm::abs(axis);
    Vec3 factor = a * along + (Vec3(1) - a) * across;
    pose.scale *= factor;
  };

  switch (r.kind) {
    case ReactionKind::Lean: {
      float value = ValueOrUnset(floats_.Through(s.parameterSlot, r.parameter));
      float goal = std::clamp(value * r.amount, -r.limit, r.limit);
      s.value = Ease(s.value, goal, r.rate, dt);
      turn(s.value);
      break;
    }
    case ReactionKind::Stretch: {
      float value = ValueOrUnset(floats_.Through(s.parameterSlot, r.parameter));
      float amount = std::clamp(value * r.amount, -r.limit, r.limit);
      squash(-amount);
      break;
    }
    case ReactionKind::SquashOnRise: {
      bool now = ValueOrUnset(bools_.Through(s.parameterSlot, r.parameter));
      if (now && !s.lastBool) s.timer = 0;
      s.lastBool = now;
      if (s.timer < 0) break;
      s.timer += dt;
      float left = r.duration > 0 ? 1 - s.timer / r.duration : 0;
      if (left <= 0) {
        s.timer = -1;
        break;
      }
      squash(r.amount * left * left);
      break;
    }
    case ReactionKind::TurnWhileTrue: {
      bool on = ValueOrUnset(bools_.Through(s.parameterSlot, r.parameter));
      s.value = Ease(s.value, on ? r.amount : 0, r.rate, dt);
      turn(s.value);
      break;
    }
    case ReactionKind::TurnOnTrigger: {
      ReactionState& shared = states_[s.angleOwner];
      bool* set = triggers_.Through(s.parameterSlot, r.parameter);
      if (set && *set) {
        *set = false;  // the reaction uses the trigger up
        s.timer = 0;
        s.from = shared.value;
      }
      if (s.timer >= 0) {
        s.timer += dt;
        float f = r.duration > 0 ? std::min(1.0f, s.timer / r.duration) : 1.0f;
        // Smoothstep: the lid eases out and in.
        shared.value = s.from + (r.amount - s.from) * (f * f * (3 - 2 * f));
        if (f >= 1) s.timer = -1;
      }
      // The shared angle is drawn once, by the reaction that owns it.
      if (&shared == &s) turn(s.value);
      break;
    }
  }
}

}  // namespace ct
