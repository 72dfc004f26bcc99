#pragma once
// The autoplay bot: plays the current level through the same named controls a player uses. Every
// frame it reads where the player, the camera, the gems, the checkpoints and the enemies are,
// picks the cheapest gem or checkpoint to reach next through the level's navigation graph, and
// steers there along the graph's links, jumping, waiting and riding as each link asks. It stomps
// enemies in its way (standing to wait for one that runs at it) and, when the level is lost,
// presses the button that watches the rewarded video, once. It never moves the player or writes
// a field.

#include <set>
#include <string>
#include <vector>

#include "bot/NavGraph.h"
#include "engine/input/InputSource.h"
#include "engine/scene/Handle.h"

namespace ct {

class Engine;
class Scene;

/// The bot as a source of the game's input. Owned by the engine's Input; `engine` outlives it.
class AutoPlayer final : public InputSource {
 public:
  /// Across the ground, how close the player comes to a gem for it to fly to him (its pickup
  /// radius is 7 m; a little less leaves room for the gem's height).
  static constexpr float kGemReach = 5.5f;
  /// Across the ground, how near an enemy may come before the bot jumps onto it.
  static constexpr float kStompRange = 3.2f;
  /// Seconds without getting closer to the next node before the bot jumps to get unstuck, and
  /// twice that before it looks for the nearest node again.
  static constexpr float kStuckSeconds = 2.0f;

  /// Whether the bot's steering reaches the game.
  enum class Steering {
    /// It plays.
    On,
    /// It follows the game as if it played, saying what it does and pressing the panels'
    /// buttons, but reports no input (a replay of its run brings the input).
    Off,
  };

  explicit AutoPlayer(Engine& engine, Steering steering = Steering::On) : engine_(engine), steering_(steering) {}

  InputSample Sample(double gameTimeSeconds) override;

  /// What the bot is doing now, in words ("Gem 07 by Bot Navigation/Ramp Foot (walk)").
  const std::string& Doing() const { return doing_; }

 private:
  void PrepareGraph(Scene& scene);
  bool PressContinue(Scene& scene);
  SceneObject* ChooseTarget(Scene& scene, int from);
  Vec3 Steer(Vec3 feet, Vec3 towards) const;
  void Say(std::string doing);

  Engine& engine_;
  Steering steering_;
  NavGraph graph_;
  const Scene* graphScene_ = nullptr;
  // The node last reached; the way to the target starts from it.
  int lastNode_ = -1;
  Handle<SceneObject> target_;
  // Gems that came within reach: they fly to the player by themselves.
  std::set<Handle<SceneObject>> called_;
  // Targets already reported as out of reach, so each is reported once.
  std::set<Handle<SceneObject>> reported_;
  bool continueUsed_ = false;
  double continuePressedAt_ = -1;
  // Getting unstuck: the best distance to the node or target steered to, and since when.
  int stuckNode_ = -2;
  float bestDistance_ = 0;
  double bestSince_ = 0;
  double groundedSince_ = -1;
  double stompUntil_ = -1;
  Handle<SceneObject> stomped_;
  bool jumpHeld_ = false;
  std::string doing_;
};

}  // namespace ct
