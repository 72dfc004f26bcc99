#pragma once
// The sound output behind the AudioSystem: OpenAL Soft when a device opens, otherwise a silent
// device that keeps time like a real one. Used only inside engine/audio.

#include <cstdint>
#include <memory>

#include "engine/audio/WavFile.h"
#include "engine/core/Math.h"

namespace ct {

/// A clip uploaded to the device; 0 is none.
using SoundBufferId = uint32_t;
/// A playing voice of the device; 0 is none.
using SoundVoiceId = uint32_t;

/// What a voice plays and how; sent with every play and update.
struct VoiceParams {
  SoundBufferId buffer = 0;
  /// Linear gain 0..1 (a muted source sends 0).
  float gain = 1;
  /// World position; ignored when not spatial.
  Vec3 position{0, 0, 0};
  bool loop = false;
  /// Placed in the world (fades with distance from the listener) or heard as is.
  bool spatial = false;
};

/// A sound output. Owned by the AudioSystem.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  /// Copies `pcm` into the device; the returned buffer lives as long as the device.
  virtual SoundBufferId CreateBuffer(const PcmData& pcm) = 0;
  virtual SoundVoiceId CreateVoice() = 0;
  virtual void DestroyVoice(SoundVoiceId voice) = 0;
  /// Starts `voice` from the beginning of `params.buffer`.
  virtual void Play(SoundVoiceId voice, const VoiceParams& params) = 0;
  /// Changes gain, position and looping of a voice that may be playing.
  virtual void Update(SoundVoiceId voice, const VoiceParams& params) = 0;
  virtual void Stop(SoundVoiceId voice) = 0;
  virtual bool IsPlaying(SoundVoiceId voice) const = 0;
  /// Where the listener is and which way it faces (forward +z, up +y of `rotation`).
  virtual void SetListener(Vec3 position, Quat rotation) = 0;
  /// Lets `realSeconds` of playback pass (the silent device ends clips by it).
  virtual void Advance(double realSeconds) = 0;
  /// True for the silent device.
  virtual bool IsSilent() const = 0;
};

/// A device that plays nothing but keeps time: a voice plays for its clip's length, or forever
/// when looping.
std::unique_ptr<SoundDevice> CreateSilentSoundDevice();
/// The default OpenAL output, or null when none opens (no sound card, no server).
std::unique_ptr<SoundDevice> CreateOpenAlSoundDevice();

}  // namespace ct
