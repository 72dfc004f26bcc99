#pragma once
// Carrying and pushing: while "Grab" is held, an object in the grab box in front of the player is
// taken. A "Pickup" is lifted above the player's head on a fixed joint, made lighter, and thrown
// forwards and upwards by the next press; a "Pushable" is held where it is by a joint that
// breaks under too much force or torque, the player faces it and cannot turn by steering, and
// letting go of "Grab" lets go of it.

#include "engine/audio/SoundClip.h"
#include "engine/core/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace ct {

class Animator;
class CharacterMotor;
class Collider;
class FixedJoint;
class PlayerMove;

/// Lets the player lift and throw pickups and push or pull pushables, one object at a time.
/// Needs an AudioSource, a RigidBody and a PlayerMove, which adding it adds. Takes objects in
/// the physics step (from the grab box's trigger reports), throws and lets go in the frame
/// update, and tells the animator what it holds ("HoldingPickup", "HoldingPushable").
class Throwing final : public Component {
 public:
  /// Its field table (every public field) and its companions.
  static void Describe(ComponentTypeBuilder<Throwing>& t);

  /// Lowest and highest factor a carried pickup's mass is multiplied by.
  static constexpr float kMinWeightChange = 0.1f;
  static constexpr float kMaxWeightChange = 1.0f;

  /// Played on the own audio source when an object is taken; none: silent.
  SoundClip pickUpSound;
  /// Played on the own audio source when a pickup is thrown; none: silent.
  SoundClip throwSound;
  /// The trigger volume in front of the player; one is made at creation when unset.
  Handle<SceneObject> grabBox;
  /// Extra height (metres) between the player's top and the carried pickup's bottom.
  float gap = 0.5f;
  /// Velocity (m/s) given to a thrown pickup, in the pickup's own axes: up and forward.
  Vec3 throwForce{0, 5, 7};
  /// How fast the player turns to face a held pushable.
  float rotateToBlockSpeed = 3;
  /// Radius (metres) of the free-space test at the hold position.
  float checkRadius = 0.5f;
  /// Factor a pickup's mass is multiplied by while carried; used clamped to 0.1 … 1.
  float weightChange = 0.3f;
  /// Newtons the joint that holds a pushable carries before it breaks (10 … 1000).
  float holdingBreakForce = 45;
  /// Newton metres the joint that holds a pushable carries before it breaks (10 … 1000).
  float holdingBreakTorque = 45;
  /// The player's animator; none: carrying works the same, without its parameters.
  Handle<Animator> animator;
  /// Index of the animator layer for the arms; its weight is set to 1 at creation.
  int armsAnimationLayer = 0;
  /// The object held now, or none. Run-time state.
  Handle<SceneObject> heldObj;

  /// Lets go of the carried pickup and throws it with `throwForce`; its mass and drawing mode
  /// are restored. Called by the frame update on a new press, and when the player dies.
  void ThrowPickup();
  /// Whether the object held was taken as a pickup (and is still held, or gone while held).
  bool HoldsPickup() const { return heldKind_ == HeldKind::Pickup; }
  /// Whether the object held was taken as a pushable (and is still held, or gone while held).
  bool HoldsPushable() const { return heldKind_ == HeldKind::Pushable; }
  /// The hold position (world) of the last lift attempt.
  Vec3 HoldPos() const { return holdPos; }
  /// Red after a refused lift, green after a granted one, transparent black before any.
  Color GizmoColor() const { return gizmoColor; }
  /// The factor a carried pickup's mass is multiplied by: `weightChange` within its range.
  float UsedWeightChange() const;

  /// Makes the grab box if there is none, finds the movement components, remembers the
  /// player's turn speed and switches the arms layer on.
  void OnCreate() override;
  /// Throws on a new press; tells the animator; faces, releases or drops a held pushable.
  void OnFrame() override;
  /// Takes a pickup or pushable inside the grab box while "Grab" is held.
  void OnTriggerStay(Collider& other) override;
  /// The last lift test in the debug overlay: a sphere of `checkRadius` at the hold position,
  /// green where the object could be lifted, red where it could not; nothing before the first.
  void OnDebugDraw(DebugDraw& draw) override;

 private:
  enum class HeldKind { None, Pickup, Pushable };

  void LiftPickup(Collider& other);
  void GrabPushable(Collider& other);
  void AddJoint();
  void DropPushable();
  void PlayOwn(const SoundClip& clip);
  RigidBody* HeldBody() const;
  bool JointGone() const;
  void DestroyJoint();

  Vec3 holdPos{0, 0, 0};
  Handle<FixedJoint> joint;
  double timeOfPickup = 0;
  double timeOfThrow = 0;
  float defRotateSpeed = 0;
  Color gizmoColor{0, 0, 0, 0};
  Handle<PlayerMove> playerMove;
  Handle<CharacterMotor> characterMotor;
  RigidBodyInterpolation objectDefInterpolation = RigidBodyInterpolation::None;
  // Recorded when an object is taken: what it was taken as decides how it is let go, whatever
  // its tag becomes meanwhile.
  HeldKind heldKind_ = HeldKind::None;
  // The factor the carried pickup's mass was multiplied by, so the throw undoes exactly that.
  float appliedWeightChange_ = 1;
};

}  // namespace ct
