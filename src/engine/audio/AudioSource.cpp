/*
 * Passes a scene object's sound requests to the engine's AudioSystem, which holds the playing
 * state; the component keeps the settings and the id of its voice. Each call looks the system up
 * again, and in an engine without one it does nothing or reports false. OnCreate hands the source
 * to the system and OnRemove takes it back.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"

namespace ct {

void AudioSource::Describe(ComponentTypeBuilder<AudioSource>& t) {
  t.Name("AudioSource");
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume_);
  t.Field("loop", &AudioSource::loop);
  t.Field("mute", &AudioSource::mute);
  t.Field("playOnCreate", &AudioSource::playOnCreate);
  t.Field("spatial", &AudioSource::spatial);
  t.Operation("Play", &AudioSource::Play);
  t.Operation("Stop", &AudioSource::Stop);
}

// Clamps on reading too, because the field bound in Describe can be set without SetVolume: a
// stored 1.5 reads as 1.
float AudioSource::Volume() const { return std::clamp(volume_, 0.0f, 1.0f); }
void AudioSource::SetVolume(float volume01) { volume_ = std::clamp(volume01, 0.0f, 1.0f); }

void AudioSource::Play() {
  if (AudioSystem* audio = AudioSystem::Of(GetEngine())) audio->PlaySource(*this);
}

void AudioSource::Stop() {
  if (AudioSystem* audio = AudioSystem::Of(GetEngine())) audio->StopSource(*this);
}

bool AudioSource::IsPlaying() const {
  AudioSystem* audio = AudioSystem::Of(GetEngine());
  return audio && audio->IsSourcePlaying(*this);
}

void AudioSource::PlayClipAtPoint(Engine& engine, const SoundClip& clip, Vec3 position,
                                  float volume01) {
  if (AudioSystem* audio = AudioSystem::Of(engine)) audio->PlayOneShot(clip, position, volume01);
}

void AudioSource::OnCreate() {
  // Scene data may hold any number; the source keeps it in range from here on.
  SetVolume(volume_);
  if (AudioSystem* audio = AudioSystem::Of(GetEngine())) audio->AddSource(*this);
}

void AudioSource::OnRemove() {
  // Ends the voice and the tracking while this component still exists.
  if (AudioSystem* audio = AudioSystem::Of(GetEngine())) audio->RemoveSource(*this);
}

}  // namespace ct
