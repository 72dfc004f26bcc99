#pragma once
// A sound source on a scene object: one clip, its volume, looping, mute, play on creation.

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundDevice.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"

namespace ct {

class Engine;

/// Plays a clip at its object's position (or heard as is, when not spatial). Sounds only while
/// its object is active in the scene and it is enabled: going inactive stops it, and a source
/// that plays on creation starts again when it becomes active again.
class AudioSource final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<AudioSource>& t);

  /// The clip Play starts.
  SoundClip clip;
  /// Starts again from the beginning at the end of the clip.
  bool loop = false;
  /// Plays on, silently: Playing stays true.
  bool mute = false;
  /// Plays as soon as the source is created (and whenever its object becomes active again).
  bool playOnCreate = false;
  /// Placed at the object's position and fading with distance from the listener; off for music.
  bool spatial = false;

  /// Volume 0..1.
  float Volume() const;
  /// Sets the volume, clamped to 0..1.
  void SetVolume(float volume01);

  /// Starts the clip from the beginning (again, if it is playing).
  void Play();
  void Stop();
  /// Whether the clip is playing (a muted one too). False once a clip that does not loop ends.
  bool IsPlaying() const;

  /// Plays `clip` once at `position` (world) on a temporary source that plays to the end even
  /// if the caller goes away. Volume is clamped to 0..1. Does nothing if the engine has no sound.
  static void PlayClipAtPoint(Engine& engine, const SoundClip& clip, Vec3 position,
                              float volume01 = 1);

  void OnCreate() override;
  void OnRemove() override;

 private:
  friend class AudioSystem;
  float volume_ = 1;
  SoundVoiceId voice_ = 0;
};

}  // namespace ct
