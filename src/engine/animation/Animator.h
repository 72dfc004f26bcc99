#pragma once
// The animator of a model: named float, bool and trigger parameters, layer weights, and the
// reactions (scene data) that turn them into visible motion of the model's parts.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorReaction.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"

namespace ct {

class SceneObject;

/// Parameters are created by the first write; reading one never written gives 0 / false.
/// Reactions are applied after all frame updates, on top of each target's rest pose (its local
/// pose at the animator's start).
class Animator final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<Animator>& t);

  /// What the model does with the parameters; see AnimatorReaction.
  std::vector<AnimatorReaction> reactions;

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  /// Sets a trigger; it stays set until a reaction uses it or ResetTrigger clears it.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  /// Weight 0..1 of a layer; layer 0 reads 1 until set.
  void SetLayerWeight(int layer, float weight01);
  float GetLayerWeight(int layer) const;

  void OnStart() override;
  void OnLateFrame() override;

 private:
  // A target's local rotation and scale.
  struct Pose {
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
  };
  struct ReactionState {
    Handle<SceneObject> target;
    Pose rest;
    // The target's pose this frame, built up from rest by all its reactions in the state of
    // its first reaction (`poseOwner`), and written to the target once.
    Pose pose;
    std::size_t poseOwner = 0;
    float value = 0;     // eased angle or scale amount
    float timer = -1;    // seconds since a squash or a trigger turn began; -1 when idle
    float from = 0;      // angle at the start of a trigger turn
    bool lastBool = false;
    // Trigger turns of one target share one angle: the first such reaction's state holds it.
    std::size_t angleOwner = 0;
  };
  void Apply(const AnimatorReaction& r, ReactionState& s, Pose& pose, float dt);

  // Parameters of one kind by name. A model has a handful, written and read every frame, so a
  // short list searched in order is quicker than a tree.
  template <class V>
  class Parameters {
   public:
    /// The value of `name`, or null before its first write.
    const V* Find(std::string_view name) const {
      for (const auto& [key, value] : entries_) {
        if (key == name) return &value;
      }
      return nullptr;
    }
    V* Find(std::string_view name) { return const_cast<V*>(std::as_const(*this).Find(name)); }
    /// The value of `name`, created by this first write.
    V& Write(std::string_view name) {
      if (V* value = Find(name)) return *value;
      return entries_.emplace_back(std::string(name), V{}).second;
    }

   private:
    std::vector<std::pair<std::string, V>> entries_;
  };

  Parameters<float> floats_;
  Parameters<bool> bools_;
  Parameters<bool> triggers_;
  std::map<int, float> layerWeights_;
  std::vector<ReactionState> states_;
};

}  // namespace ct
