// EnemyAI: the field table; creation and its checks; chase and attack (frame update); braking
// and turning (physics step); the bounce of a player landing on it.

#include "combat/EnemyAI.h"

#include "combat/DealDamage.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "level_flow/GUIManager.h"
#include "level_objects/TriggerParent.h"
#include "player/CharacterMotor.h"
#include "player/PlayerMove.h"
#include "engine/render/Camera.h"

namespace ct {

namespace {

// The model's signals: fixed values that its animator's reactions turn into motion.
constexpr float kChasingDistance = 0.6f;
constexpr float kStandingDistance = 0.5f;
constexpr float kStandingYVelocity = 0.1f;
// The attack shares its distance with the chase, so the two are told apart by this YVelocity and
// by Grounded, which only the attack sets to false.
constexpr float kAttackDistance = 0.6f;
constexpr float kAttackYVelocity = 0.1f;
// Upward bounce added for every enemy stomped before this one in a row.
constexpr float kChainBounceStep = 1.5f;
// The child that carries the model's animator.
constexpr std::size_t kModelChild = 2;

}  // namespace

void EnemyAI::Describe(ComponentTypeBuilder<EnemyAI>& t) {
  t.Name("EnemyAI");
  t.Requires<CharacterMotor>();
  t.Requires<DealDamage>();
  t.Field("acceleration", &EnemyAI::acceleration);
  t.Field("deceleration", &EnemyAI::deceleration);
  t.Field("rotateSpeed", &EnemyAI::rotateSpeed);
  t.Field("speedLimit", &EnemyAI::speedLimit);
  t.Field("bounceForce", &EnemyAI::bounceForce);
  t.Field("bounceSound", &EnemyAI::bounceSound);
  t.Field("attackSound", &EnemyAI::attackSound);
  t.Field("pushForce", &EnemyAI::pushForce);
  t.Field("pushHeight", &EnemyAI::pushHeight);
  t.Field("attackDmg", &EnemyAI::attackDmg);
  t.Field("chase", &EnemyAI::chase);
  t.Field("ignoreY", &EnemyAI::ignoreY);
  t.Field("chaseStopDistance", &EnemyAI::chaseStopDistance);
  t.Field("sightBounds", &EnemyAI::sightBounds);
  t.Field("attackBounds", &EnemyAI::attackBounds);
}

// ---- Creation ---------------------------------------------------------------------------------

void EnemyAI::OnCreate() {
  SceneObject& self = Object();
  characterMotor = self.GetComponent<CharacterMotor>();
  dealDamage = self.GetComponent<DealDamage>();

  // The tag matters later: OnFrame plays the attack sound only while the object carries it.
  if (self.tag != kEnemyTag) {
    self.tag = std::string(kEnemyTag);
    Log::Warning(
        "'EnemyAI' script attached to object without 'Enemy' tag, it has been assign "
        "automatically",
        ContextPath());
  }
  // A missing volume or relay is logged and creation goes on. The sight handle then stays empty,
  // so OnFrame takes the standing branch every frame, though the enemy can still attack.
  if (SceneObject* sight = sightBounds.Get()) {
    sightTrigger = sight->GetComponent<TriggerParent>();
    if (!sightTrigger) {
      Log::Error("'TriggerParent' script needs attaching to enemy 'SightBounds'", sight->Path());
    }
  } else {
    Log::Warning(
        "Assign a trigger with 'TriggerParent' script attached, to 'SightBounds' or enemy will "
        "not be able to see",
        ContextPath());
  }
  // Set up apart from the sight, so an enemy may lack either one. Without this relay it still
  // chases but OnFrame never attacks.
  if (SceneObject* attack = attackBounds.Get()) {
    attackTrigger = attack->GetComponent<TriggerParent>();
    if (!attackTrigger) {
      Log::Error("'TriggerParent' script needs attaching to enemy 'attackBounds'", attack->Path());
    }
  } else {
    Log::Warning(
        "Assign a trigger with 'TriggerParent' script attached, to 'AttackBounds' or enemy will "
        "not be able to attack",
        ContextPath());
  }
}

// ---- Chase and attack, every frame ------------------------------------------------------------

Animator* EnemyAI::ModelAnimator() const {
  // A model without that child only loses its signals.
  Transform* model = GetTransform().GetChild(kModelChild);
  // Null also when the child has no Animator, so callers must test the result before sending
  // signals.
  return model ? model->Object().GetComponent<Animator>() : nullptr;
}

// Movement and attack are decided separately, so one frame may hold both. The attack comes second
// on purpose to keep: its signals overwrite those that the chase or standing branch has just set.
void EnemyAI::OnFrame() {
  // The flag is static and so stops every enemy at once. The animator gets no new signals either
  // and keeps the last ones.
  if (GUIManager::tutComplete) return;

  Animator* animator = ModelAnimator();
  TriggerParent* sight = sightTrigger.Get();
  SceneObject* seen = sight ? sight->hitObject.Get() : nullptr;
  // The seen object is tested besides the relay's flag, because its handle can be empty and its
  // position is read next.
  if (sight && sight->colliding && chase && seen) {
    if (CharacterMotor* motor = characterMotor.Get()) {
      // The target's position is read afresh each frame, so the enemy follows a moving body
      // instead of running to where it was first seen.
      motor->MoveTo(seen->transform.Position(), acceleration, chaseStopDistance, ignoreY);
    }
    if (animator) {
      animator->SetFloat("DistanceToTarget", kChasingDistance);
      animator->SetBool("Grounded", true);
      animator->SetFloat("YVelocity", 0);
    }
  } else if (animator) {
    // Also taken when something is in sight but `chase` is off. The motor gets no MoveTo here, and
    // the braking in OnPhysicsStep slows the enemy down.
    animator->SetFloat("DistanceToTarget", kStandingDistance);
    animator->SetBool("Grounded", true);
    animator->SetFloat("YVelocity", kStandingYVelocity);
  }

  TriggerParent* reach = attackTrigger.Get();
  SceneObject* victim = reach ? reach->hitObject.Get() : nullptr;
  // Tests `collided`, where the chase tests `colliding`: the attack answers a body entering the
  // volume, the chase one that is in sight. Swapping the flags would change how often a victim is
  // hit.
  if (reach && reach->collided && victim) {
    // Height goes before force. Both are floats, so swapping them would compile and turn a push of
    // 10 along and 7 up into 7 along and 10 up.
    if (DealDamage* deal = dealDamage.Get()) deal->Attack(*victim, attackDmg, pushHeight, pushForce);
    if (animator) {
      animator->SetBool("Grounded", false);
      animator->SetFloat("DistanceToTarget", kAttackDistance);
      animator->SetFloat("YVelocity", kAttackYVelocity);
    }
    if (Object().tag == kEnemyTag && !attackSound.Empty()) {
      // Heard at the listener; without a main camera, where the enemy is.
      const Camera* camera = Camera::Main(GetScene());
      const Vec3 at = camera ? camera->GetTransform().Position() : GetTransform().Position();
      AudioSource::PlayClipAtPoint(GetEngine(), attackSound, at);
    }
  }
}

// ---- Braking and turning, every physics step --------------------------------------------------

void EnemyAI::OnPhysicsStep() {
  // The same stop as in OnFrame, needed here too because physics steps run apart from frames.
  if (GUIManager::tutComplete) return;
  CharacterMotor* motor = characterMotor.Get();
  if (!motor) return;
  // Runs whether or not the enemy is chasing. Above the speed limit the braking doubles, so
  // acceleration and deceleration together set how fast a chase gets.
  motor->ManageSpeed(deceleration, speedLimit, ignoreY);
  motor->RotateToVelocity(rotateSpeed, ignoreY);
}

// ---- A player lands on it ---------------------------------------------------------------------

void EnemyAI::BouncedOn() {
  // The player is looked up at the first landing and then kept. When the handle is empty, because
  // none was found or the player has gone, the next landing searches again.
  if (!playerMove) {
    SceneObject* player = GetScene().FindWithTag(kPlayerTag);
    playerMove = player ? player->GetComponent<PlayerMove>() : nullptr;
  }
  // Played before the player is checked, so a landing is heard even when nobody can be launched.
  if (!bounceSound.Empty()) AudioSource::PlayClipAtPoint(GetEngine(), bounceSound, GetTransform().Position());
  if (PlayerMove* player = playerMove.Get()) {
    // With the default bounceForce and `onEnemyBounce` at 2, the upward part is 13 + 1.5 × 2 = 16,
    // and the sideways parts stay as set. The count is only read here, so the player has to keep
    // it.
    player->Jump(bounceForce + Vec3(0, kChainBounceStep, 0) * float(player->onEnemyBounce));
  } else {
    Log::Warning(
        "'Player' tagged object landed on enemy, but without playerMove script attached, is "
        "unable to bounce");
  }
}

}  // namespace ct
