#pragma once
// The player character's controller: steering relative to the camera, the ground test, the
// chained jump with its remembered press, riding moving bodies, sliding off steep ground, and
// the rules for what the character touches (plain ground, pickups, the kill volume, speed
// boosts).

#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Tags.h"

namespace ct {

class Animator;
class AudioSource;
class CharacterMotor;
class DealDamage;
class EnemyAI;
class RigidBody;
struct RaycastHit;


/// The player character. Needs a CharacterMotor (and so a RigidBody), a DealDamage and an
/// AudioSource, which adding it adds; expects a Health, a collider, floor checkers under
/// `floorChecks`, a scene object tagged "MainCamera", and the speed boost's effect as child 2
/// of child 3 of its object.
/// Each frame it reads the steering input and runs the jump logic; each physics step it tests
/// the ground and drives the motor.
class PlayerMove final : public Component {
 public:
  /// Its field table, companions and the timed operation "ChangeSpeed".
  static void Describe(ComponentTypeBuilder<PlayerMove>& t);

  /// Steering along world Z with "Horizontal" only, whatever the camera's heading.
  bool sidescroller = false;
  /// The camera whose heading steering follows; replaced at creation by the object tagged
  /// "MainCamera".
  Handle<SceneObject> mainCam;
  /// Parent of the floor checkers (children in the order they are tried). A single checker at
  /// the character's position is made at creation when unset.
  Handle<SceneObject> floorChecks;
  /// Receives "DistanceToTarget", "Grounded", "Death" and "YVelocity" every physics step; none:
  /// nothing is written.
  Handle<Animator> animator;
  /// Played on every jump; none: silent.
  SoundClip jumpSound;
  /// Played on landing, louder the faster the fall; none: silent.
  SoundClip landSound;
  /// Acceleration on the ground, m/s². A speed boost raises it to 200.
  float accel = 70;
  /// Acceleration in the air, m/s².
  float airAccel = 18;
  /// Fraction of the horizontal speed taken off per second on the ground.
  float decel = 7.6f;
  /// Fraction of the horizontal speed taken off per second in the air.
  float airDecel = 1.1f;
  /// Turn speed on the ground (0..5); 0 also stops all turning towards the steering input.
  float rotateSpeed = 0.7f;
  /// Turn speed in the air (0..5).
  float airRotateSpeed = 0.4f;
  /// Soft speed limit, m/s: above it the braking doubles.
  float maxSpeed = 9;
  /// Steepest walkable ground in degrees: steeper ground slides and cannot be jumped from.
  float slopeLimit = 40;
  /// Downward force (newtons) added on ground steeper than `slopeLimit`.
  float slideAmount = 35;
  /// How strongly a moving body underfoot carries the character along.
  float movingPlatformFriction = 7.7f;
  /// Impulse of the first jump of a chain, in the character's own axes.
  Vec3 jumpForce{0, 13, 0};
  /// Impulse of the second jump of a chain, in the character's own axes.
  Vec3 secondJumpForce{0, 13, 0};
  /// Impulse of the third and every further chained jump, in the character's own axes.
  Vec3 thirdJumpForce{0, 13, 0};
  /// Seconds after landing within which a jump is the next of the chain.
  float jumpDelay = 0.1f;
  /// Seconds for which a jump pressed in the air is remembered and made on landing.
  float jumpLeniancy = 0.17f;
  /// Enemies stomped in a row; back to 0 on any other solid ground.
  int onEnemyBounce = 0;
  /// True while the player is dead; only passed on to the animator ("Death").
  bool death = false;

  /// The ground test, run at the start of every physics step: whether a floor checker's ray
  /// finds solid ground. Also measures the slope, slides the character off too-steep ground,
  /// stomps an enemy it falls onto and lets a moving body underfoot carry it.
  bool IsGrounded();
  /// The jump logic, run at the start of every frame update: landing timer and sound, the
  /// jump request (a press now, or one remembered from the air) and the choice of the jump of
  /// the chain.
  void JumpCalculations();
  /// Launches the character: cancels its vertical speed and adds `jumpVelocity` as an impulse
  /// in its own axes (also used to bounce it off a stomped enemy).
  void Jump(Vec3 jumpVelocity);
  /// The end of a speed boost (a timed call, 50 s after the boost began).
  void ChangeSpeed();

  /// Result of the last ground test.
  bool Grounded() const { return grounded; }
  /// Angle in degrees between the last ground hit's surface normal and world up.
  float Slope() const { return slope; }
  /// Which jump of the chain was made last: 0 first, 1 second, 2 third.
  int LastJumpOfChain() const { return onJump; }
  /// Steering direction in world axes, from the last frame update.
  Vec3 Direction() const { return direction; }
  /// Horizontal velocity (world) of the moving body underfoot, zero when there is none.
  Vec3 MovingObjSpeed() const { return movingObjSpeed; }
  /// The last enemy stomped (its EnemyAI), or null.
  EnemyAI* LastEnemyStomped() const;

  /// Repairs the set-up (floor checkers, tag) and finds the camera and the motor.
  void OnCreate() override;
  /// Jump logic, tuning for the ground or the air, and the steering direction.
  void OnFrame() override;
  /// Ground test, push, turn, braking, animator parameters.
  void OnPhysicsStep() override;
  /// A solid "Pickup" touched: heals and takes it.
  void OnCollisionEnter(const Collision& collision) override;
  /// The idle stop on walkable plain ground.
  void OnCollisionStay(const Collision& collision) override;
  /// The "ground" kill volume and "Speed" boosts.
  void OnTriggerEnter(Collider& other) override;
  /// Inside a "Pickup" volume: raises GUIManager::onFloor.
  void OnTriggerStay(Collider& other) override;
  /// Debug overlay: each floor checker's ray, in kDebugHit up to the solid ground it finds now,
  /// in kDebugMiss at full length when it finds none.
  void OnDebugDraw(DebugDraw& draw) override;

 private:
  /// How far down the floor checkers' rays reach: half the collider's height and a margin.
  float FloorRayReach() const;
  /// The ground under `checker`: what its ray straight down finds within `reach`, unless that
  /// is a trigger volume (a gem's pickup radius is not ground, and the ray does not look past it).
  std::optional<RaycastHit> FloorUnder(const SceneObject& checker, float reach) const;
  RigidBody* Body() const;
  SceneObject* BoostEffect() const;
  void StompEnemy(SceneObject& enemy);
  void StartSpeedBoost(SceneObject& volume);

  mutable Handle<RigidBody> body_;
  int onJump = 0;
  bool grounded = false;
  std::vector<Handle<SceneObject>> floorCheckers;
  Quat screenMovementSpace{1, 0, 0, 0};
  /// Game time of a press that can never be remembered any more: long before the run began.
  static constexpr double kNoAirPress = -1e30;
  /// Game time of the last jump press in the air; "never" until there is one, and again once a
  /// jump has used it.
  double airPressTime = kNoAirPress;
  float groundedCount = 0;
  float curAccel = 0;
  float curDecel = 0;
  float curRotateSpeed = 0;
  float slope = 0;
  Vec3 direction{0, 0, 0};
  Vec3 moveDirection{0, 0, 0};
  Vec3 screenMovementForward{0, 0, 0};
  Vec3 screenMovementRight{0, 0, 0};
  Vec3 movingObjSpeed{0, 0, 0};
  Handle<CharacterMotor> characterMotor;
  Handle<AudioSource> audioSource;
  Handle<EnemyAI> enemyAI;
  Handle<DealDamage> dealDamage;
  // Whether a frame update has read the controls yet.
  bool steered_ = false;

  // Speed boosts: how many ends are still due, and the tuning from before the first of them.
  int pendingBoostEnds_ = 0;
  float accelBeforeBoost_ = 0;
  float maxSpeedBeforeBoost_ = 0;
};

}  // namespace ct
