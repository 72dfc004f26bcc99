#include "bot/AutoPlayer.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "ads/AdsSystem.h"
#include "combat/Health.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tags.h"
#include "engine/ui/UiElements.h"
#include "player/PlayerMove.h"

namespace ct {

namespace {

// The player's position is the middle of his 2 m capsule; nodes mark where the feet stand.
constexpr float kFeetBelowCentre = 1.0f;
// How far above or below a node the feet may be and still count as on it.
constexpr float kNodeHeight = 1.2f;
// Across the ground: how far the player may stray from the link he follows before the bot
// finds its way again from the nearest node.
constexpr float kOffLinkDistance = 4.0f;
// A ride ends, and a wait is over, when the node beyond is within its radius and this much more
// across the ground.
constexpr float kStepAcross = 3.0f;
// A ride ends only once the feet are no more than this below the node beyond.
constexpr float kStepDown = 0.3f;
// Seconds on the ground before a jump link jumps, so that it is a plain jump, not a chained one.
constexpr double kSettleSeconds = 0.2;
// Across the ground, how near an enemy running at the player (faster than kChargeSpeed, m/s,
// towards him) makes the bot stand and wait for it.
constexpr float kChargeRange = 7.0f;
constexpr float kChargeSpeed = 1.0f;
// How long the bot steers onto an enemy it jumped at.
constexpr double kStompSeconds = 0.8;
// Real seconds between presses of the watch button while the video is not ready.
constexpr double kContinueRetrySeconds = 1.0;
// Metres (height counting half) between a gem or checkpoint and its nearest node beyond which
// the graph is taken not to lead there.
constexpr float kTargetOffGraph = 6.0f;

float Across(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Across the ground, the distance from `p` to the segment from `a` to `b`.
float AcrossToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
  const float length2 = glm::dot(ab, ab);
  const float t = length2 > 0 ? std::clamp(glm::dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return glm::length(ap - ab * t);
}

}  // namespace

void AutoPlayer::Say(std::string doing) {
  if (doing == doing_) return;
  doing_ = std::move(doing);
  Log::Info("Bot: " + doing_);
}

void AutoPlayer::PrepareGraph(Scene& scene) {
  // A graph without nodes is looked for again every frame: nodes may still be on their way.
  if (graphScene_ == &scene && graph_.Alive() && graph_.Count() > 0) return;
  const bool sameScene = graphScene_ == &scene;
  std::vector<std::string> problems;
  graph_ = NavGraph::Build(scene, problems);
  graphScene_ = &scene;
  if (graph_.Count() == 0) {
    if (!sameScene) Log::Warning("Bot navigation: the scene \"" + scene.Name() + "\" has no NavNode");
    return;
  }
  for (const std::string& p : problems) Log::Warning("Bot navigation: " + p);
  lastNode_ = -1;
  target_ = {};
  called_.clear();
  reported_.clear();
}

bool AutoPlayer::PressContinue(Scene& scene) {
  // A full-screen advert (the game-over interstitial) covers the panel: nothing to press yet.
  const AdsSystem* ads = AdsSystem::Of(engine_);
  if (const auto* network = ads ? dynamic_cast<const SimulatedAdNetwork*>(&ads->Network()) : nullptr;
      network && network->View().fullScreenShown) {
    return false;
  }
  UiButton* watch = nullptr;
  scene.ForEachObject([&](SceneObject& o) {
    if (watch || !o.ActiveInScene()) return;
    UiButton* b = o.GetComponent<UiButton>();
    if (b && b->IsActiveAndEnabled() && b->interactable && b->operation == "ShowRewardedAd") watch = b;
  });
  if (!watch) return false;
  Say("the level is lost: watching the video to continue");
  watch->Click();
  return true;
}

SceneObject* AutoPlayer::ChooseTarget(Scene& scene, int from) {
  if (SceneObject* kept = target_.Get(); kept && kept->ActiveInScene() && !called_.count(target_)) return kept;
  const std::vector<float> costs = graph_.Costs(from);
  SceneObject* best = nullptr;
  float bestCost = std::numeric_limits<float>::infinity();
  auto consider = [&](std::string_view tag) {
    for (SceneObject* o : scene.FindAllWithTag(tag)) {
      const Handle<SceneObject> h(o);
      if (called_.count(h)) continue;
      const Vec3 at = o->transform.Position();
      const int approach = graph_.Nearest(at);
      const float cost = approach < 0 ? std::numeric_limits<float>::infinity()
                                      : costs[std::size_t(approach)] + Across(graph_.Position(approach), at);
      if (cost == std::numeric_limits<float>::infinity()) {
        if (reported_.insert(h).second) {
          Log::Warning(fmt::format("Bot: no way from {} to {}", from < 0 ? "nowhere" : graph_.Name(from), o->Path()));
        }
        continue;
      }
      // A target far from every node is one the graph was not drawn to: say so, then try.
      const Vec3 node = graph_.Position(approach);
      const float off = glm::length(Vec3(at.x - node.x, (at.y - node.y) / 2, at.z - node.z));
      if (off > kTargetOffGraph && reported_.insert(h).second) {
        Log::Warning(fmt::format("Bot: {} is {:.1f} m from the nearest node, {}; the graph does not lead there",
                                 o->Path(), off, graph_.Name(approach)));
      }
      if (cost < bestCost) {
        bestCost = cost;
        best = o;
      }
    }
  };
  consider(kCoinTag);
  consider(kRespawnTag);
  target_ = Handle<SceneObject>(best);
  return best;
}

Vec3 AutoPlayer::Steer(Vec3 feet, Vec3 towards) const {
  Vec2 d(towards.x - feet.x, towards.z - feet.z);
  const float length = glm::length(d);
  if (length < 1e-3f) return Vec3(0);
  d /= length;
  // The controls steer relative to the camera's heading, which the bot reads every frame.
  float heading = 0;
  if (const Camera* cam = Camera::Main(engine_.CurrentScene())) heading = cam->Object().transform.EulerAngles().y;
  const float r = glm::radians(heading);
  const Vec2 forward(std::sin(r), std::cos(r)), right(std::cos(r), -std::sin(r));
  return Vec3(glm::dot(d, right), glm::dot(d, forward), 0);
}

InputSample AutoPlayer::Sample(double now) {
  InputSample out;
  Scene& scene = engine_.CurrentScene();
  PrepareGraph(scene);
  SceneObject* player = scene.FindWithTag(kPlayerTag);
  if (!player) return out;

  if (Health::isDeath) {
    // Game time stands still on the game-over panel; the retries go by the real clock.
    const double real = engine_.GetTime().RealTime();
    if (!continueUsed_ && (continuePressedAt_ < 0 || real >= continuePressedAt_ + kContinueRetrySeconds) &&
        PressContinue(scene)) {
      continuePressedAt_ = real;
    }
    return out;
  }
  if (continuePressedAt_ >= 0) continueUsed_ = true;
  // A panel or the pause stops time; there is nothing to steer.
  if (engine_.GetTime().TimeScale() == 0 || graph_.Count() == 0) return out;

  const Vec3 feet = player->transform.Position() - Vec3(0, kFeetBelowCentre, 0);
  const PlayerMove* move = player->GetComponent<PlayerMove>();
  const bool grounded = move && move->Grounded();
  if (!grounded) groundedSince_ = -1;
  else if (groundedSince_ < 0) groundedSince_ = now;

  if (lastNode_ < 0) lastNode_ = graph_.Nearest(feet);
  SceneObject* target = ChooseTarget(scene, lastNode_);
  if (!target) {
    Say("nothing left to reach");
    return out;
  }
  const Vec3 targetAt = target->transform.Position();
  const bool gem = target->tag == kCoinTag;
  if (gem && Across(feet, targetAt) < kGemReach && std::abs(targetAt.y - feet.y) < kGemReach) {
    // Near enough: the gem flies to the player by itself.
    called_.insert(target_);
    target_ = {};
    return Sample(now);
  }

  const std::vector<int> path = graph_.Path(lastNode_, graph_.Nearest(targetAt));
  Vec3 goal = targetAt;
  NavLink kind = NavLink::Walk;
  int next = -1;
  if (path.size() >= 2) {
    next = path[1];
    kind = graph_.LinkKind(path[0], next);
    goal = graph_.Position(next);
    const Vec3 from = graph_.Position(path[0]);
    if (Across(feet, goal) < graph_.Radius(next) && std::abs(feet.y - goal.y) < kNodeHeight) {
      lastNode_ = next;
      return Sample(now);
    }
    if (AcrossToSegment(feet, from, goal) > kOffLinkDistance && grounded && graph_.Nearest(feet) != lastNode_) {
      lastNode_ = graph_.Nearest(feet);
      return Sample(now);
    }
    // Riding: stay on the carried node until the next one is near, not above the feet and not
    // far below them (a lift on its way down steps off at the bottom, not at the top).
    // Waiting: stay until the carried node comes near, at about the height of this one.
    const float stepAcross = graph_.Radius(next) + kStepAcross;
    if (kind == NavLink::Ride &&
        (Across(feet, goal) > stepAcross || feet.y < goal.y - kStepDown || feet.y > goal.y + kNodeHeight)) {
      goal = from;
    }
    if (kind == NavLink::Wait && (Across(from, goal) > stepAcross || std::abs(from.y - goal.y) > kNodeHeight)) {
      goal = from;
    }
  }
  Say(fmt::format("{} by {} ({})", target->Path(), next < 0 ? graph_.Name(lastNode_) : graph_.Name(next),
                  NavLinkName(kind)));

  // Getting unstuck: a jump when no closer for a while, then the nearest node again.
  const float distance = Across(feet, goal);
  if (next != stuckNode_ || distance < bestDistance_ - 0.3f) {
    stuckNode_ = next;
    bestDistance_ = distance;
    bestSince_ = now;
  }
  bool jump = false;
  const bool standing = (kind == NavLink::Ride || kind == NavLink::Wait) && goal == graph_.Position(path[0]);
  if (!standing && now - bestSince_ > 2 * kStuckSeconds) {
    lastNode_ = graph_.Nearest(feet);
    bestSince_ = now;
  } else if (!standing && now - bestSince_ > kStuckSeconds) {
    jump = grounded;
  }

  Vec3 steer = Steer(feet, goal);
  // Enemies in the way are stomped: jump at them and steer onto them until landing.
  // One running at the player is awaited standing: met at a run, it is under the player
  // before a jump has lifted him over it.
  SceneObject* enemy = nullptr;
  float enemyDistance = kStompRange;
  bool charged = false;
  for (SceneObject* e : scene.FindAllWithTag(kEnemyTag)) {
    const Vec3 at = e->transform.Position();
    const float d = Across(feet, at);
    if (std::abs(at.y - player->transform.Position().y) >= 2) continue;
    if (d < enemyDistance) {
      enemyDistance = d;
      enemy = e;
    }
    const RigidBody* body = e->GetComponent<RigidBody>();
    const Vec3 v = body ? body->Velocity() : Vec3(0);
    charged = charged || (d < kChargeRange && d > 1e-3f &&
                          glm::dot(Vec2(v.x, v.z), Vec2(feet.x - at.x, feet.z - at.z)) / d > kChargeSpeed);
  }
  if (charged && grounded) steer = Vec3(0);
  if (enemy && grounded && now >= stompUntil_) {
    Log::Info("Bot: stomping " + enemy->Path());
    jump = true;
    stompUntil_ = now + kStompSeconds;
    stomped_ = Handle<SceneObject>(enemy);
  }
  if (now < stompUntil_) {
    if (SceneObject* e = stomped_.Get()) steer = Steer(feet, e->transform.Position());
  }

  switch (kind) {
    case NavLink::Jump:
      jump = jump || (grounded && groundedSince_ >= 0 && now - groundedSince_ >= kSettleSeconds && !standing);
      break;
    case NavLink::ChainJump:
      jump = jump || grounded;
      break;
    case NavLink::Carry:
      out.Button(InputButton::Grab).held = true;
      break;
    case NavLink::Walk:
    case NavLink::Ride:
    case NavLink::Wait:
      break;
  }
  out.Axis(InputAxis::Horizontal) = steer.x;
  out.Axis(InputAxis::Vertical) = steer.y;
  // A jump is a tap; a press while the last one is still down would not read as a new one.
  if (jump && !jumpHeld_) out.Button(InputButton::Jump).pressed = true;
  jumpHeld_ = jump && !jumpHeld_;
  return steering_ == Steering::On ? out : InputSample{};
}

}  // namespace ct
