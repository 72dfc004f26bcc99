#pragma once
// A trigger relay: records, for one frame, whether a body of the listed tags entered or stays
// in the trigger volume of its object, for an owner that polls it in its frame update.

#include <string>
#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace ct {

/// Sits on an object with a trigger volume (an enemy's sight, a gem's pickup radius). Its flags
/// describe the physics steps since the last reset, which runs after all frame updates.
class TriggerParent final : public Component {
 public:
  /// The field table: "tagsToCheck", "collided", "colliding", "hitObject".
  static void Describe(ComponentTypeBuilder<TriggerParent>& t);

  /// Tags that count; an empty list counts every body.
  std::vector<std::string> tagsToCheck;
  /// A counting body entered since the last reset.
  bool collided = false;
  /// A counting body was reported staying inside since the last reset.
  bool colliding = false;
  /// The object of the last body reported by an entry (any tag) or by a counting stay since
  /// the last reset; empty after a reset.
  Handle<SceneObject> hitObject;

  /// Writes an error line when the object's first collider is not a trigger.
  void OnCreate() override;
  /// Clears the flags and the name for the next frame.
  void OnLateFrame() override;
  /// Raises `collided` for a counting body; names any entering body.
  void OnTriggerEnter(Collider& other) override;
  /// Raises `colliding` and names the body, for a counting body only.
  void OnTriggerStay(Collider& other) override;

 private:
  bool Counts(const std::string& tag) const;
};

}  // namespace ct
