#pragma once
// The sound system: plays audio sources and one-shots through OpenAL, or through a silent device
// that keeps a record of what played (for tests and headless runs). The listener is the main
// camera (the object tagged "MainCamera").

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundDevice.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Handle.h"

namespace ct {

class Engine;
class AudioSource;

/// Where sound goes.
enum class SoundOutput {
  /// Nothing is heard; what played is recorded (see AudioSystem::Record).
  Silent = 0,
  /// The default sound device; falls back to Silent, with a warning line, when none opens.
  Speakers = 1,
};

/// Settings an AudioSystem is made with.
struct AudioSettings {
  /// Folder that clip paths are relative to.
  std::filesystem::path assetRoot = "assets";
  SoundOutput output = SoundOutput::Silent;
};

/// What a record line tells.
enum class SoundEventKind {
  /// A source or one-shot started.
  Play = 0,
  /// Stopped by the game, by its object going inactive or away.
  Stop = 1,
  /// Reached the end of its clip.
  Finish = 2,
  Mute = 3,
  Unmute = 4,
  /// The volume of a playing source changed.
  Volume = 5,
};

/// One line of the silent device's record.
struct SoundRecord {
  SoundEventKind kind = SoundEventKind::Play;
  /// Path of the clip under assets/.
  std::string clip;
  /// World position of the sound when the line was written.
  Vec3 position{0, 0, 0};
  /// The source's volume 0..1 (not counting mute).
  float volume = 1;
  bool muted = false;
  bool loop = false;
  /// Played on a temporary source (AudioSource::PlayClipAtPoint).
  bool oneShot = false;
  /// Scene path of the source's object; empty for one-shots.
  std::string source;
  /// Game time in seconds when the line was written.
  double gameTime = 0;
};

/// The engine's sound. Owned by the Engine (add it before loading the first scene, so sources
/// that play on creation are heard).
class AudioSystem final : public EngineSystem {
 public:
  AudioSystem(Engine& engine, AudioSettings settings);
  ~AudioSystem() override;

  /// The engine's audio system, or null when it has none.
  static AudioSystem* Of(Engine& engine);

  /// Whether output is the silent recording device.
  bool IsSilent() const { return device_->IsSilent(); }
  /// What played so far, in order; always empty unless silent.
  const std::vector<SoundRecord>& Record() const { return record_; }
  void ClearRecord() { record_.clear(); }

  /// Plays `clip` once at a world position on a temporary source owned by this system; it
  /// plays to its end whatever happens to the caller, scene loads included. Volume is
  /// clamped to 0..1. An empty clip does nothing.
  void PlayOneShot(const SoundClip& clip, Vec3 position, float volume);
  /// Reads the clip at `path` (under assets/) again, if it was loaded: plays from now on use
  /// the new sound (voices already playing finish the old one). On error the old sound stays.
  Result<void> ReloadClip(const std::string& path);
  /// One-shots still playing.
  int PlayingOneShots() const;
  /// Paths of the clips that one-shots are playing now, the one started first first.
  std::vector<std::string> PlayingOneShotClips() const;

  // Used by AudioSource.
  /// Starts `source`'s clip from the beginning.
  void PlaySource(AudioSource& source);
  void StopSource(AudioSource& source);
  bool IsSourcePlaying(const AudioSource& source) const;
  /// Takes note of a new source so its object's activation and its fields are followed; one
  /// that plays on creation starts when the creation it is part of has ended.
  void AddSource(AudioSource& source);
  /// Stops and forgets a source that is being removed.
  void RemoveSource(AudioSource& source);

  void OnFrameBegin() override;
  /// Starts the sources that play on creation, as their owners' creation left them.
  void OnCreationFinished() override;
  void OnFrameEnd() override;

 private:
  struct Clip {
    SoundBufferId buffer = 0;
  };
  struct Voice {
    SoundVoiceId id = 0;
    std::string clip;
    VoiceParams params;
    float volume = 1;
    bool muted = false;
    bool playing = false;
    bool oneShot = false;
    /// Counts the plays of this system; orders the voices by when they started.
    std::uint64_t playNumber = 0;
    std::string sourcePath;
  };
  struct Tracked {
    Handle<AudioSource> source;
    bool wasActive = false;
  };

  const Clip* LoadClip(const std::string& path);
  void Write(SoundEventKind kind, const Voice& voice);
  void SyncSource(AudioSource& source, Tracked& tracked);
  void StopVoice(Voice& voice);
  Voice* VoiceOf(const AudioSource& source);
  const Voice* VoiceOf(const AudioSource& source) const;

  Engine& engine_;  // the owner
  AudioSettings settings_;
  std::unique_ptr<SoundDevice> device_;
  std::map<std::string, Clip> clips_;
  std::map<SoundVoiceId, Voice> voices_;
  std::vector<Tracked> sources_;
  /// Sources that play on creation, waiting for the creation they are part of to end.
  std::vector<Handle<AudioSource>> startingSources_;
  std::vector<SoundRecord> record_;
  double lastRealTime_ = 0;
  std::uint64_t plays_ = 0;
};

}  // namespace ct
