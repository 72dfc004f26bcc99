// PlayerMove: the field table; creation and its repairs; steering (frame update); movement
// (physics step); the contact and trigger rules with the speed boost; the ground test; the
// jump logic.

#include "player/PlayerMove.h"

#include <algorithm>
#include <cmath>

#include "combat/DealDamage.h"
#include "combat/EnemyAI.h"
#include "combat/Health.h"
#include "engine/animation/Animator.h"
#include "engine/scene/HandleCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "level_flow/GUIManager.h"
#include "player/CharacterMotor.h"
#include "player/MotionMath.h"
#include "engine/render/Camera.h"

namespace ct {

namespace {

constexpr float kStopDistance = 0.7f;
constexpr float kIdleStopSpeed = 2;
constexpr float kRayMargin = 0.05f;
constexpr float kLandSoundWindow = 0.25f;
constexpr float kBoostAccel = 200;
constexpr float kBoostSeconds = 50;
constexpr int kHealedHealth = 15;

// Surface normals come out of the physics in single precision, so a slope built at exactly
// 40 degrees measures a few millionths off. Rounding to a thousandth of a degree makes ground
// built at the limit compare as at the limit.
float RoundedSlope(float degrees) { return std::round(degrees * 1000.0f) / 1000.0f; }

}  // namespace

void PlayerMove::Describe(ComponentTypeBuilder<PlayerMove>& t) {
  t.Name("PlayerMove");
  t.Requires<CharacterMotor>();
  t.Requires<DealDamage>();
  t.Requires<AudioSource>();
  t.Field("sidescroller", &PlayerMove::sidescroller);
  t.Field("mainCam", &PlayerMove::mainCam);
  t.Field("floorChecks", &PlayerMove::floorChecks);
  t.Field("animator", &PlayerMove::animator);
  t.Field("jumpSound", &PlayerMove::jumpSound);
  t.Field("landSound", &PlayerMove::landSound);
  t.Field("accel", &PlayerMove::accel);
  t.Field("airAccel", &PlayerMove::airAccel);
  t.Field("decel", &PlayerMove::decel);
  t.Field("airDecel", &PlayerMove::airDecel);
  t.Field("rotateSpeed", &PlayerMove::rotateSpeed);
  t.Field("airRotateSpeed", &PlayerMove::airRotateSpeed);
  t.Field("maxSpeed", &PlayerMove::maxSpeed);
  t.Field("slopeLimit", &PlayerMove::slopeLimit);
  t.Field("slideAmount", &PlayerMove::slideAmount);
  t.Field("movingPlatformFriction", &PlayerMove::movingPlatformFriction);
  t.Field("jumpForce", &PlayerMove::jumpForce);
  t.Field("secondJumpForce", &PlayerMove::secondJumpForce);
  t.Field("thirdJumpForce", &PlayerMove::thirdJumpForce);
  t.Field("jumpDelay", &PlayerMove::jumpDelay);
  t.Field("jumpLeniancy", &PlayerMove::jumpLeniancy);
  t.Field("onEnemyBounce", &PlayerMove::onEnemyBounce);
  t.Field("death", &PlayerMove::death);
  t.Operation("ChangeSpeed", &PlayerMove::ChangeSpeed);
}

RigidBody* PlayerMove::Body() const {
  // Asked for many times a step: kept once found, looked up again only once it is gone.
  if (RigidBody* kept = body_.Get()) return kept;
  RigidBody* found = Object().GetComponent<RigidBody>();
  body_ = found;
  return found;
}

// ---- Creation ---------------------------------------------------------------------------------

void PlayerMove::OnCreate() {
  SceneObject& self = Object();
  Scene& scene = GetScene();
  const Vec3 position = self.transform.Position();

  if (!floorChecks) {
    SceneObject& checks = scene.CreateObject("FloorChecks", &self);
    checks.transform.SetPosition(position);
    SceneObject& check = scene.CreateObject("Check1", &checks);
    check.transform.SetPosition(position);
    floorChecks = &checks;
    Log::Warning(
        "No 'floorChecks' assigned to PlayerMove script, so a single floorcheck has been created",
        checks.Path());
  }
  if (self.tag != kPlayerTag) {
    self.tag = std::string(kPlayerTag);
    Log::Warning(
        "PlayerMove script assigned to object without the tag 'Player', tag has been assigned "
        "automatically",
        ContextPath());
  }
  Camera* camera = Camera::Main(scene);
  mainCam = camera ? &camera->Object() : nullptr;
  dealDamage = self.GetComponent<DealDamage>();
  characterMotor = self.GetComponent<CharacterMotor>();
  audioSource = self.GetComponent<AudioSource>();

  floorCheckers.clear();
  for (const auto& child : floorChecks->Children()) floorCheckers.emplace_back(child.get());
  moveDirection = position;
}

// ---- Steering, every frame --------------------------------------------------------------------

void PlayerMove::OnFrame() {
  JumpCalculations();

  curAccel = grounded ? accel : airAccel;
  curDecel = grounded ? decel : airDecel;
  curRotateSpeed = grounded ? rotateSpeed : airRotateSpeed;

  // Only the camera's heading counts: its pitch and roll are left out.
  float heading = 0;
  if (SceneObject* cam = mainCam.Get()) heading = cam->transform.EulerAngles().y;
  screenMovementSpace = EulerToRotation({0, heading, 0});
  screenMovementForward = screenMovementSpace * kWorldForward;
  screenMovementRight = screenMovementSpace * kWorldRight;

  const Input& input = GetEngine().GetInput();
  const float h = input.GetAxisRaw("Horizontal");
  const float v = input.GetAxisRaw("Vertical");
  direction = sidescroller ? kWorldForward * h : screenMovementForward * v + screenMovementRight * h;
  moveDirection = GetTransform().Position() + direction;
  steered_ = true;
}

// ---- Movement, every physics step -------------------------------------------------------------

void PlayerMove::OnPhysicsStep() {
  grounded = IsGrounded();

  // Until the first frame update has read the controls, the target is where the character is.
  if (!steered_) moveDirection = GetTransform().Position();
  CharacterMotor* motor = characterMotor.Get();
  if (!motor) return;
  motor->MoveTo(moveDirection, curAccel, kStopDistance, true);
  if (rotateSpeed != 0 && direction != Vec3(0)) {
    motor->RotateToDirection(moveDirection, curRotateSpeed * 5, true);
  }
  motor->ManageSpeed(curDecel, maxSpeed + glm::length(movingObjSpeed), true);

  if (Animator* a = animator.Get()) {
    RigidBody* body = Body();
    a->SetFloat("DistanceToTarget", motor->DistanceToTarget);
    a->SetBool("Grounded", grounded);
    a->SetBool("Death", death);
    a->SetFloat("YVelocity", body ? body->Velocity().y : 0.0f);
  }
  if (glm::length(direction) > 0) GUIManager::moveJoy = true;
}

// ---- What the character touches ---------------------------------------------------------------

void PlayerMove::OnCollisionStay(const Collision& collision) {
  // The material has no friction: an idle character on walkable plain ground is stopped here.
  if (collision.collider->Object().tag != kUntagged) return;
  if (!grounded || direction != Vec3(0) || !(slope < slopeLimit)) return;
  RigidBody* body = Body();
  if (body && glm::length(body->Velocity()) < kIdleStopSpeed) body->SetVelocity(Vec3(0));
}

void PlayerMove::OnCollisionEnter(const Collision& collision) {
  if (collision.collider->Object().tag != kPickupTag) return;
  if (Health* health = Object().GetComponent<Health>(); health && health->currentHealth < kHealedHealth) {
    health->currentHealth = kHealedHealth;
  }
  Log::Info("healthhhhhhhhh increased");
  SceneObject& pickup =
      collision.rigidBody ? collision.rigidBody->Object() : collision.collider->Object();
  if (Health* health = pickup.GetComponent<Health>()) health->Flash();
  pickup.SetActive(false);
}

void PlayerMove::OnTriggerEnter(Collider& other) {
  SceneObject& volume = other.Object();
  if (volume.tag == kKillVolumeTag) {
    if (Health* health = Object().GetComponent<Health>()) health->Death();
    Log::Info("groundddddddd");
  } else if (volume.tag == kSpeedBoostTag) {
    StartSpeedBoost(volume);
  }
}

void PlayerMove::OnTriggerStay(Collider& other) {
  if (other.Object().tag == kPickupTag) GUIManager::onFloor = true;
}

SceneObject* PlayerMove::BoostEffect() const {
  Transform* effects = GetTransform().GetChild(3);
  Transform* effect = effects ? effects->GetChild(2) : nullptr;
  return effect ? &effect->Object() : nullptr;
}

void PlayerMove::StartSpeedBoost(SceneObject& volume) {
  // Overlapping boosts end together, with the last of their ends, back at the tuning from
  // before the first.
  if (pendingBoostEnds_ == 0) {
    accelBeforeBoost_ = accel;
    maxSpeedBeforeBoost_ = maxSpeed;
  }
  ++pendingBoostEnds_;
  accel = kBoostAccel;
  volume.SetActive(false);
  if (SceneObject* effect = BoostEffect()) effect->SetActive(true);
  Invoke("ChangeSpeed", kBoostSeconds);
}

void PlayerMove::ChangeSpeed() {
  if (SceneObject* effect = BoostEffect()) effect->SetActive(false);
  if (pendingBoostEnds_ > 0 && --pendingBoostEnds_ == 0) {
    accel = accelBeforeBoost_;
    maxSpeed = maxSpeedBeforeBoost_;
  }
}

// ---- The ground test --------------------------------------------------------------------------

float PlayerMove::FloorRayReach() const {
  const Collider* shape = Object().GetComponent<Collider>();
  return (shape ? shape->WorldBounds().extents.y : 0.0f) + kRayMargin;
}

std::optional<RaycastHit> PlayerMove::FloorUnder(const SceneObject& checker, float reach) const {
  std::optional<RaycastHit> hit = PhysicsWorld::Of(GetEngine()).Raycast(checker.transform.Position(), -kWorldUp, reach);
  if (!hit) return std::nullopt;
  const Collider* first = hit->object->GetComponent<Collider>();
  if ((first ? first : hit->collider)->isTrigger) return std::nullopt;
  return hit;
}

bool PlayerMove::IsGrounded() {
  RigidBody* body = Body();
  const float reach = FloorRayReach();

  for (const Handle<SceneObject>& handle : floorCheckers) {
    const SceneObject* checker = handle.Get();
    if (!checker) continue;
    std::optional<RaycastHit> hit = FloorUnder(*checker, reach);
    if (!hit) continue;
    SceneObject& ground = *hit->object;

    slope = RoundedSlope(AngleBetween(hit->normal, kWorldUp));
    if (body && slope > slopeLimit && ground.tag != kPushableTag) {
      body->AddForce({0, -slideAmount, 0}, ForceMode::Force);
    }
    if (body && ground.tag == kEnemyTag && body->Velocity().y < 0) {
      StompEnemy(ground);
    } else {
      onEnemyBounce = 0;
    }
    if (ground.tag == kMovingPlatformTag || ground.tag == kPushableTag) {
      // A carrier without a rigid body of its own does not move.
      Vec3 carrier = hit->rigidBody ? hit->rigidBody->Velocity() : Vec3(0);
      movingObjSpeed = {carrier.x, 0, carrier.z};
      if (body) {
        body->AddForce(movingObjSpeed * movingPlatformFriction * GetEngine().GetTime().PhysicsStep(),
                       ForceMode::VelocityChange);
      }
      return true;
    }
    movingObjSpeed = Vec3(0);
    return true;
  }
  movingObjSpeed = Vec3(0);
  return false;
}

void PlayerMove::OnDebugDraw(DebugDraw& draw) {
  const float reach = FloorRayReach();
  for (const Handle<SceneObject>& handle : floorCheckers) {
    const SceneObject* checker = handle.Get();
    if (!checker) continue;
    const Vec3 origin = checker->transform.Position();
    if (std::optional<RaycastHit> hit = FloorUnder(*checker, reach)) {
      draw.Line(origin, hit->point, kDebugHit);
    } else {
      draw.Ray(origin, -kWorldUp, reach, kDebugMiss);
    }
  }
}

EnemyAI* PlayerMove::LastEnemyStomped() const { return enemyAI.Get(); }

void PlayerMove::StompEnemy(SceneObject& enemy) {
  // The bounce sees the count from before this stomp; it rises once the bounce is done. An
  // "Enemy" without an EnemyAI does not bounce the player, but is stomped all the same.
  EnemyAI* ai = enemy.GetComponent<EnemyAI>();
  enemyAI = ai;
  if (ai) ai->BouncedOn();
  ++onEnemyBounce;
  if (DealDamage* deal = dealDamage.Get()) deal->Attack(enemy, 1, 0, 0);
}

// ---- Jumping ----------------------------------------------------------------------------------

void PlayerMove::JumpCalculations() {
  const Time& time = GetEngine().GetTime();
  RigidBody* body = Body();
  const float fallSpeed = body ? body->Velocity().y : 0.0f;

  if (grounded) {
    groundedCount += time.DeltaTime();
    AudioSource* audio = audioSource.Get();
    if (groundedCount < kLandSoundWindow && groundedCount != 0 && audio && !audio->IsPlaying() &&
        !landSound.Empty() && fallSpeed < 1) {
      audio->SetVolume(std::abs(fallSpeed) / 40);
      audio->clip = landSound;
      audio->Play();
    }
  } else {
    groundedCount = 0;
  }

  const bool pressed = GetEngine().GetInput().GetButtonDown("Jump");
  if (!grounded) {
    if (pressed) airPressTime = time.GameTime();
    return;
  }
  // No jumping off too-steep ground, and a press there is not remembered either.
  if (!(slope < slopeLimit)) return;
  if (!pressed && !(time.GameTime() < airPressTime + jumpLeniancy)) return;

  if (groundedCount < jumpDelay) {
    onJump = std::min(2, onJump + 1);
    Jump(onJump == 1 ? secondJumpForce : thirdJumpForce);
  } else {
    onJump = 0;
    Jump(jumpForce);
  }
}

void PlayerMove::Jump(Vec3 jumpVelocity) {
  if (AudioSource* audio = audioSource.Get(); audio && !jumpSound.Empty()) {
    audio->SetVolume(1);
    audio->clip = jumpSound;
    audio->Play();
  }
  if (RigidBody* body = Body()) {
    Vec3 v = body->Velocity();
    body->SetVelocity({v.x, 0, v.z});
    body->AddRelativeForce(jumpVelocity, ForceMode::Impulse);
  }
  // A used press reads as long ago, so it cannot fire again, even early in a run.
  airPressTime = kNoAirPress;
}

}  // namespace ct
