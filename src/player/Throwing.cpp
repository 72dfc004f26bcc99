// Throwing: the field table; creation and the grab box; taking objects (physics step); throwing,
// facing and letting go (frame update).

#include "player/Throwing.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/HandleCodec.h"
#include "engine/scene/Scene.h"
#include "player/CharacterMotor.h"
#include "player/PlayerMove.h"

namespace ct {

namespace {

// Seconds after letting go before anything can be taken again; otherwise an object still inside
// the grab box would be caught again at once while the button is held.
constexpr double kRetakeDelay = 0.2;
// Seconds a pickup must have been carried before a press throws it, so the press that lifted it
// does not also throw it.
constexpr double kThrowDelay = 0.1;
constexpr Vec3 kGrabBoxPosition{0, 0, 0.5f};
constexpr Color kRefused{1, 0, 0, 1};
constexpr Color kGranted{0, 1, 0, 1};

}  // namespace

void Throwing::Describe(ComponentTypeBuilder<Throwing>& t) {
  t.Name("Throwing");
  t.Requires<AudioSource>();
  t.Requires<RigidBody>();
  t.Requires<PlayerMove>();
  t.Field("pickUpSound", &Throwing::pickUpSound);
  t.Field("throwSound", &Throwing::throwSound);
  t.Field("grabBox", &Throwing::grabBox);
  t.Field("gap", &Throwing::gap);
  t.Field("throwForce", &Throwing::throwForce);
  t.Field("rotateToBlockSpeed", &Throwing::rotateToBlockSpeed);
  t.Field("checkRadius", &Throwing::checkRadius);
  t.Field("weightChange", &Throwing::weightChange);
  t.Field("holdingBreakForce", &Throwing::holdingBreakForce);
  t.Field("holdingBreakTorque", &Throwing::holdingBreakTorque);
  t.Field("animator", &Throwing::animator);
  t.Field("armsAnimationLayer", &Throwing::armsAnimationLayer);
  t.Field("heldObj", &Throwing::heldObj);
}

float Throwing::UsedWeightChange() const {
  // Written so that a NaN falls to the lower end too: no carried mass is ever zero or NaN.
  if (!(weightChange >= kMinWeightChange)) return kMinWeightChange;
  return std::min(weightChange, kMaxWeightChange);
}

// Null when nothing is held, when the held object is destroyed or when it has lost its body.
// OnFrame takes null during a hold as the object being gone.
RigidBody* Throwing::HeldBody() const {
  SceneObject* held = heldObj.Get();
  return held && !held->IsDestroyed() ? held->GetComponent<RigidBody>() : nullptr;
}

void Throwing::PlayOwn(const SoundClip& clip) {
  if (clip.Empty()) return;
  if (AudioSource* audio = Object().GetComponent<AudioSource>()) {
    audio->SetVolume(1);
    audio->clip = clip;
    audio->Play();
  }
}

// ---- Creation ---------------------------------------------------------------------------------

void Throwing::OnCreate() {
  SceneObject& self = Object();
  if (!grabBox) {
    SceneObject& box = GetScene().CreateObject("grabBox", &self);
    // Trigger volumes live on the layer queries skip, so the box never blocks a lift.
    box.layer = kIgnoreQueriesLayer;
    box.transform.SetLocalPosition(kGrabBoxPosition);
    box.AddComponent<BoxCollider>().isTrigger = true;
    grabBox = &box;
    Log::Warning(
        "No grabBox object assigned to 'Throwing' script, one has been created and assigned for "
        "you",
        box.Path());
  }
  playerMove = self.GetComponent<PlayerMove>();
  characterMotor = self.GetComponent<CharacterMotor>();
  // Read once, because GrabPushable sets the live rotateSpeed to 0 and DropPushable needs a value
  // to put back.
  if (PlayerMove* move = playerMove.Get()) defRotateSpeed = move->rotateSpeed;
  if (Animator* a = animator.Get()) a->SetLayerWeight(armsAnimationLayer, 1);
}

// ---- Taking, every physics step ---------------------------------------------------------------

void Throwing::OnTriggerStay(Collider& other) {
  // The button only has to be held, not freshly pressed, so walking up to an object with it down
  // takes the object.
  if (!GetEngine().GetInput().GetButton("Grab")) return;
  // One object at a time: when several colliders are reported in a step, the first one taken shuts
  // out the rest.
  if (heldKind_ != HeldKind::None) return;
  if (!(GetEngine().GetTime().GameTime() > timeOfThrow + kRetakeDelay)) return;
  const std::string& tag = other.Object().tag;
  if (tag == kPickupTag) {
    LiftPickup(other);
  } else if (tag == kPushableTag) {
    GrabPushable(other);
  }
}

void Throwing::LiftPickup(Collider& other) {
  // Only a body can ride on the joint; a pickup without one stays where it is.
  RigidBody* body = other.AttachedRigidBody();
  if (!body) return;
  const Collider* own = Object().GetComponent<Collider>();
  const MeshRenderer* mesh = other.Object().GetComponent<MeshRenderer>();
  const float playerHalf = own ? own->WorldBounds().extents.y : 0.0f;
  const float pickupHalf = mesh ? mesh->MeshBounds().extents.y : 0.0f;
  // Centres the pickup above the player: half heights of 1 and 0.25 with a gap of 0.5 put it 1.75
  // above the player's position.
  holdPos = GetTransform().Position() + Vec3(0, playerHalf + pickupHalf + gap, 0);

  // Tested before anything is changed, so a refusal leaves the pickup and the holding state as
  // they were, and the next step can try again.
  if (!PhysicsWorld::Of(GetEngine()).OverlapSphere(holdPos, checkRadius, kDefaultQueryLayers).empty()) {
    gizmoColor = kRefused;
    Log::Info(
        "Can't lift object here. If nothing is above the player, make sure triggers are set to "
        "layer index 2 (ignore raycast by default)");
    return;
  }
  gizmoColor = kGranted;
  SceneObject& pickup = body->Object();
  heldObj = &pickup;
  heldKind_ = HeldKind::Pickup;
  objectDefInterpolation = body->interpolation;
  body->interpolation = RigidBodyInterpolation::Interpolate;
  // Moved into place before AddJoint, so the two bodies are joined in the carrying pose.
  pickup.transform.SetPositionAndRotation(holdPos, GetTransform().Rotation());
  AddJoint();
  // The factor is kept because weightChange may be altered during the carry. ThrowPickup divides
  // by this same number: with 0.5, a mass of 4 becomes 2 and then 4 again.
  appliedWeightChange_ = UsedWeightChange();
  body->mass *= appliedWeightChange_;
  timeOfPickup = GetEngine().GetTime().GameTime();
}

// Unlike a pickup, a pushable is joined where it stands, with its mass unchanged and a joint that
// can break under load.
void Throwing::GrabPushable(Collider& other) {
  RigidBody* body = other.AttachedRigidBody();
  if (!body) return;
  heldObj = &body->Object();
  heldKind_ = HeldKind::Pushable;
  objectDefInterpolation = body->interpolation;
  body->interpolation = RigidBodyInterpolation::Interpolate;
  AddJoint();
  if (FixedJoint* j = joint.Get()) {
    j->breakForce = holdingBreakForce;
    j->breakTorque = holdingBreakTorque;
  }
  // At 0 PlayerMove stops turning towards the steering input, which leaves OnFrame to turn the
  // player to the block.
  if (PlayerMove* move = playerMove.Get()) move->rotateSpeed = 0;
}

// Callers set heldObj first. The joint is added to the held object and connected to the player's
// body, not the other way round.
void Throwing::AddJoint() {
  SceneObject* held = heldObj.Get();
  if (!held) return;
  PlayOwn(pickUpSound);
  FixedJoint& added = held->AddComponent<FixedJoint>();
  added.connectedBody = Object().GetComponent<RigidBody>();
  joint = &added;
}

// ---- Throwing and letting go ------------------------------------------------------------------

bool Throwing::JointGone() const {
  // A joint marked destroyed counts as gone even while its handle still resolves.
  const FixedJoint* j = joint.Get();
  return !j || j->IsDestroyed();
}

void Throwing::DestroyJoint() {
  if (FixedJoint* j = joint.Get(); j && !j->IsDestroyed()) GetScene().Destroy(*j);
  joint = {};
}

void Throwing::ThrowPickup() {
  if (heldKind_ != HeldKind::Pickup) return;
  // A carried pickup that has gone meanwhile is let go all the same: nothing flies, no sound.
  RigidBody* body = HeldBody();
  // The body is looked up before the state is cleared, since HeldBody depends on heldObj. The
  // joint goes before the launch, so the throw does not pull on the player through it.
  if (body) PlayOwn(throwSound);
  DestroyJoint();
  if (body) {
    body->interpolation = objectDefInterpolation;
    body->mass /= appliedWeightChange_;
    // The force is in the pickup's own axes, which LiftPickup lined up with the player's.
    body->AddRelativeForce(throwForce, ForceMode::VelocityChange);
  }
  heldObj = {};
  heldKind_ = HeldKind::None;
  timeOfThrow = GetEngine().GetTime().GameTime();
}

void Throwing::DropPushable() {
  // Only interpolation is put back on the body, as grabbing never touched its mass. With the body
  // gone, the turn speed and the holding state are still reset.
  if (RigidBody* body = HeldBody()) body->interpolation = objectDefInterpolation;
  DestroyJoint();
  if (PlayerMove* move = playerMove.Get()) move->rotateSpeed = defRotateSpeed;
  heldObj = {};
  heldKind_ = HeldKind::None;
  timeOfThrow = GetEngine().GetTime().GameTime();
}

// ---- Every frame ------------------------------------------------------------------------------

void Throwing::OnFrame() {
  const Input& input = GetEngine().GetInput();
  const double now = GetEngine().GetTime().GameTime();

  // The held object is gone (broken, collected, removed): the rest of letting go still runs.
  if (heldKind_ != HeldKind::None && !HeldBody()) {
    if (heldKind_ == HeldKind::Pickup) {
      ThrowPickup();
    } else {
      DropPushable();
    }
  }

  if (input.GetButtonDown("Grab") && heldKind_ == HeldKind::Pickup && now > timeOfPickup + kThrowDelay) {
    ThrowPickup();
  }
  // Written after the throw, so a pickup thrown in this frame already reads as let go; a pushable
  // dropped further down shows in the next frame.
  if (Animator* a = animator.Get()) {
    a->SetBool("HoldingPickup", heldKind_ == HeldKind::Pickup);
    a->SetBool("HoldingPushable", heldKind_ == HeldKind::Pushable);
  }
  if (heldKind_ != HeldKind::Pushable) return;

  if (CharacterMotor* motor = characterMotor.Get()) {
    // heldObj resolves here, because a pushable without a live body was already dropped at the top
    // of this update.
    motor->RotateToDirection(heldObj.Get()->transform.Position(), rotateToBlockSpeed, true);
  }
  // Release is tested before the joint, so letting go in the frame the joint breaks logs no
  // message.
  if (input.GetButtonUp("Grab")) {
    DropPushable();
  } else if (JointGone()) {
    DropPushable();
    Log::Info(
        "'Pushable' object dropped because the 'holdingBreakForce' or 'holdingBreakTorque' was "
        "exceeded");
  }
}

void Throwing::OnDebugDraw(DebugDraw& draw) {
  // Both colours set by LiftPickup are opaque, so once a lift has been tested the sphere stays at
  // the last tested spot, red for refused and green for granted.
  if (gizmoColor.a > 0) draw.Sphere(holdPos, checkRadius, gizmoColor);
}

}  // namespace ct
