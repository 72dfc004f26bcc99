#pragma once
// Frame time, physics step length, scaled game time and the time scale.

#include <cstdint>

namespace ct {

/// Longest real time a runner hands the engine for one frame, in seconds: a longer stall (a
/// machine woken from sleep) counts as this long, so a recorded frame can always be read back.
inline constexpr float kLongestRealFrameSeconds = 60;

/// Time settings of the engine.
struct TimeSettings {
  /// Length of one physics step in seconds.
  float physicsStep = 0.02f;
  /// Most physics steps in one frame; a longer backlog is dropped.
  int maxStepsPerFrame = 10;
  /// Longest real time a frame may account for, in seconds.
  float maxFrameTime = 1.0f / 3.0f;
};

/// Read-only view of time for components; the engine advances it.
class Time {
 public:
  /// The current time step: the frame time in a frame update, the step length in a physics step.
  float DeltaTime() const { return inPhysicsStep_ ? settings_.physicsStep : frameTime_; }
  /// This frame's time: min(real time since last frame, maxFrameTime) × time scale.
  float FrameTime() const { return frameTime_; }
  /// Length of a physics step in seconds.
  float PhysicsStep() const { return settings_.physicsStep; }
  /// How far the frame lies past the last physics step, in steps (0..1): for drawing bodies
  /// between their last two poses.
  double StepFraction() const { return accumulator_ / settings_.physicsStep; }
  /// Scaled seconds since the engine started.
  double GameTime() const { return gameTime_; }
  /// Unscaled seconds since the engine started.
  double RealTime() const { return realTime_; }
  /// 0 stops physics steps, timed calls and routines, but not frame updates.
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  /// Frames begun since the engine started (the first frame is 1).
  int64_t FrameCount() const { return frameCount_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }
  const TimeSettings& Settings() const { return settings_; }

 private:
  friend class Engine;
  TimeSettings settings_;
  float frameTime_ = 0;
  double gameTime_ = 0;
  double realTime_ = 0;
  double accumulator_ = 0;
  float timeScale_ = 1;
  int64_t frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace ct
