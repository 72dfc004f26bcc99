#pragma once
// The patter of the player's feet while it runs on the ground.

#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"

namespace ct {

class PlayerMove;

/// Plays a footstep each time the character has run `strideLength` metres on the ground, taking
/// `steps` in turn, as one-shots at its feet (so they never cut off the jump or landing sound on
/// its own audio source). Speed counts relative to a moving body underfoot: a player standing on
/// a moving platform is silent. Expects a PlayerMove on its object (its ground test); without
/// one it stays silent and says so on the log.
class Footsteps final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<Footsteps>& t);

  /// Played in turn, one per stride; none: silent.
  std::vector<SoundClip> steps;
  /// Metres run on the ground between two footsteps.
  float strideLength = 2.2f;
  /// Slower than this (m/s, horizontal) the character is standing, not running.
  float minSpeed = 1;
  /// Volume of each step, 0..1.
  float volume01 = 0.5f;

  /// Footsteps played so far.
  int StepsPlayed() const { return played_; }

  void OnCreate() override;
  void OnFrame() override;

 private:
  Handle<PlayerMove> player_;
  /// Metres run since the last step.
  float travelled_ = 0;
  int played_ = 0;
};

}  // namespace ct
