#pragma once
// The animator of a model: named float, bool and trigger parameters, layer weights, and the
// reactions (scene data) that turn them into visible motion of the model's parts.

#include <cstddef>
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

  /// What the model does with the parameters; see AnimatorReaction. Set before the start: the
  /// targets, parameters and layers they name are taken as they stand.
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
  static constexpr std::size_t kUnwritten = std::size_t(-1);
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
    // Where the reaction's parameter and layer weight sit in their lists, once first written.
    std::size_t parameterSlot = kUnwritten;
    std::size_t weightSlot = kUnwritten;
    // This reaction's last turn, reused while its rotation, angle and axis stay the same bit
    // for bit (most parts rest or hold an angle for many frames).
    bool turnKnown = false;
    Quat turnFrom{1, 0, 0, 0};
    Quat turnTo{1, 0, 0, 0};
    float turnDegrees = 0;
    Vec3 turnAxis{0};
  };
  void Apply(const AnimatorReaction& r, ReactionState& s, Pose& pose, float dt);

  // Parameters of one kind by name (or layer weights by layer). A model has a handful, written
  // and read every frame, so a short list searched in order is quicker than a tree. Entries are
  // only ever added, so a slot once found stays valid: reactions find theirs once and keep it.
  template <class Key, class V>
  class Parameters {
   public:
    /// The position of `key`, or kUnwritten before its first write.
    template <class K>
    std::size_t Slot(const K& key) const {
      for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == key) return i;
      }
      return kUnwritten;
    }
    /// The value of `key` through a reaction's `slot`, which is looked up until the key's first
    /// write and then kept; null before that write.
    template <class K>
    V* Through(std::size_t& slot, const K& key) {
      if (slot == kUnwritten) slot = Slot(key);
      return slot == kUnwritten ? nullptr : &entries_[slot].second;
    }
    /// The value of `key`, or null before its first write.
    template <class K>
    const V* Find(const K& key) const {
      std::size_t slot = Slot(key);
      return slot == kUnwritten ? nullptr : &entries_[slot].second;
    }
    template <class K>
    V* Find(const K& key) {
      return const_cast<V*>(std::as_const(*this).Find(key));
    }
    /// The value of `key`, created by this first write.
    template <class K>
    V& Write(const K& key) {
      if (V* value = Find(key)) return *value;
      return entries_.emplace_back(Key(key), V{}).second;
    }

   private:
    std::vector<std::pair<Key, V>> entries_;
  };

  // The weight of `layer` for the reaction with state `s`.
  float LayerWeight(ReactionState& s, int layer);

  Parameters<std::string, float> floats_;
  Parameters<std::string, bool> bools_;
  Parameters<std::string, bool> triggers_;
  Parameters<int, float> layerWeights_;
  std::vector<ReactionState> states_;
};

}  // namespace ct
