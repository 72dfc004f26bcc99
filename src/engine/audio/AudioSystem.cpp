/*
 * Plays clips for tracked sources and for one-shots through one SoundDevice, loading each clip at
 * its first play and keeping its buffer by path. A source keeps its voice between plays and gives
 * it up on removal, while a one-shot's voice belongs to the system and goes when the sound ends.
 * Each frame begins by advancing the device clock and ends by comparing every source with its
 * voice, so changed fields reach the device without setters. On a silent device, plays, ends and
 * changes are also written to the record.
 */
#include "engine/audio/AudioSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/render/Camera.h"

namespace ct {

AudioSystem::AudioSystem(Engine& engine, AudioSettings settings)
    : engine_(engine), settings_(std::move(settings)) {
  if (settings_.output == SoundOutput::Speakers) {
    device_ = CreateOpenAlSoundDevice();
    if (!device_) Log::Warning("No sound device could be opened; the game runs silent");
  }
  // Serves both the Silent setting and a failed Speakers open, so device_ is set from here on and
  // the other methods use it unchecked.
  if (!device_) device_ = CreateSilentSoundDevice();
  // Starting from the present time keeps the first OnFrameBegin from advancing the device by all
  // the time before this system existed.
  lastRealTime_ = engine_.GetTime().RealTime();
}

AudioSystem::~AudioSystem() {
  for (auto& [id, voice] : voices_) device_->DestroyVoice(id);
}

AudioSystem* AudioSystem::Of(Engine& engine) { return engine.GetSystem<AudioSystem>(); }

Result<void> AudioSystem::ReloadClip(const std::string& path) {
  auto it = clips_.find(path);
  // Never played yet: its first play reads the file as it is now.
  if (it == clips_.end()) return Success();
  // The new buffer is made in full before the entry changes, so either error return leaves the old
  // id in place. An entry whose first load failed holds buffer 0 and becomes playable when a
  // reload succeeds.
  Result<PcmData> pcm = LoadWav(settings_.assetRoot / path);
  if (!pcm) return Error{fmt::format("Sound clip \"{}\" cannot be played: {}", path, pcm.Message())};
  const SoundBufferId buffer = device_->CreateBuffer(*pcm);
  if (!buffer) return Error{fmt::format("Sound clip \"{}\" was refused by the sound device", path)};
  // The old buffer stays with the device: a voice may still be playing it.
  it->second.buffer = buffer;
  return Success();
}

// Returns null for an empty path or a clip that has no buffer. The pointer leads into clips_,
// whose entries stay put when others are added, and a later ReloadClip changes the buffer seen
// through it.
const AudioSystem::Clip* AudioSystem::LoadClip(const std::string& path) {
  if (path.empty()) return nullptr;
  auto it = clips_.find(path);
  if (it == clips_.end()) {
    Clip clip;
    Result<PcmData> pcm = LoadWav(settings_.assetRoot / path);
    if (!pcm) {
      Log::Error(fmt::format("Sound clip \"{}\" cannot be played: {}", path, pcm.Message()));
    } else {
      clip.buffer = device_->CreateBuffer(*pcm);
      if (!clip.buffer) Log::Error(fmt::format("Sound clip \"{}\" was refused by the sound device", path));
    }
    // A clip that failed is remembered too, so its error is written once.
    it = clips_.emplace(path, clip).first;
  }
  return it->second.buffer ? &it->second : nullptr;
}

void AudioSystem::Write(SoundEventKind kind, const Voice& voice) {
  // With audible output nothing is kept, so the record doesn't grow during play.
  if (!device_->IsSilent()) return;
  record_.push_back({.kind = kind,
                     .clip = voice.clip,
                     .position = voice.params.position,
                     .volume = voice.volume,
                     .muted = voice.muted,
                     .loop = voice.params.loop,
                     .oneShot = voice.oneShot,
                     .source = voice.sourcePath,
                     .gameTime = engine_.GetTime().GameTime()});
}

void AudioSystem::PlayOneShot(const SoundClip& clip, Vec3 position, float volume) {
  const Clip* loaded = LoadClip(clip.path);
  if (!loaded) return;
  SoundVoiceId id = device_->CreateVoice();
  if (!id) return;
  Voice& voice = voices_[id];
  voice.id = id;
  voice.clip = clip.path;
  voice.oneShot = true;
  // Numbers start at 1 and rise with each one-shot; PlayingOneShotClips sorts by them, since
  // voices_ is ordered by id.
  voice.playNumber = ++plays_;
  voice.volume = std::clamp(volume, 0.0f, 1.0f);
  voice.params = {.buffer = loaded->buffer, .gain = voice.volume, .position = position,
                  .loop = false, .spatial = true};
  voice.playing = true;
  device_->Play(id, voice.params);
  Write(SoundEventKind::Play, voice);
}

int AudioSystem::PlayingOneShots() const {
  return int(std::count_if(voices_.begin(), voices_.end(), [&](const auto& v) {
    return v.second.oneShot && device_->IsPlaying(v.first);
  }));
}

std::vector<std::string> AudioSystem::PlayingOneShotClips() const {
  std::vector<const Voice*> playing;
  for (const auto& [id, voice] : voices_) {
    if (voice.oneShot && device_->IsPlaying(id)) playing.push_back(&voice);
  }
  std::sort(playing.begin(), playing.end(), [](const Voice* a, const Voice* b) { return a->playNumber < b->playNumber; });
  std::vector<std::string> clips;
  for (const Voice* v : playing) clips.push_back(v->clip);
  return clips;
}

AudioSystem::Voice* AudioSystem::VoiceOf(const AudioSource& source) {
  // Shares the const lookup. The cast only takes off the const that as_const put on, as this
  // system is not const here.
  return const_cast<Voice*>(std::as_const(*this).VoiceOf(source));
}

const AudioSystem::Voice* AudioSystem::VoiceOf(const AudioSource& source) const {
  // Most sources are silent most of the time and have never had a voice (id 0, which no
  // voice has): every frame asks for each of them.
  if (!source.voice_) return nullptr;
  auto it = voices_.find(source.voice_);
  return it == voices_.end() ? nullptr : &it->second;
}

// An empty or unloadable clip, or an inactive source, returns before the voice is touched.
// Otherwise the source's existing voice is used again, so one source sounds at most once at a time
// and a second Play restarts it.
void AudioSystem::PlaySource(AudioSource& source) {
  const Clip* loaded = LoadClip(source.clip.path);
  if (!loaded || !source.IsActiveAndEnabled()) return;
  Voice* voice = VoiceOf(source);
  if (!voice) {
    SoundVoiceId id = device_->CreateVoice();
    if (!id) return;
    source.voice_ = id;
    voice = &voices_[id];
    voice->id = id;
  }
  voice->clip = source.clip.path;
  voice->volume = source.Volume();
  voice->muted = source.mute;
  voice->sourcePath = source.ContextPath();
  voice->params = {.buffer = loaded->buffer,
                   .gain = source.mute ? 0.0f : source.Volume(),
                   .position = source.GetTransform().Position(),
                   .loop = source.loop,
                   .spatial = source.spatial};
  voice->playing = true;
  device_->Play(voice->id, voice->params);
  Write(SoundEventKind::Play, *voice);
}

void AudioSystem::StopVoice(Voice& voice) {
  if (!voice.playing) return;
  // Asked before Stop, which would make the answer false in any case. A voice that had already run
  // out since the last frame end is thus recorded as Finish, not Stop. Clearing playing makes a
  // second call do nothing, so each play is closed by one record line.
  bool stillSounding = device_->IsPlaying(voice.id);
  device_->Stop(voice.id);
  voice.playing = false;
  Write(stillSounding ? SoundEventKind::Stop : SoundEventKind::Finish, voice);
}

void AudioSystem::StopSource(AudioSource& source) {
  if (Voice* voice = VoiceOf(source)) StopVoice(*voice);
}

bool AudioSystem::IsSourcePlaying(const AudioSource& source) const {
  const Voice* voice = VoiceOf(source);
  return voice && voice->playing && device_->IsPlaying(voice->id);
}

void AudioSystem::AddSource(AudioSource& source) {
  bool active = source.IsActiveAndEnabled();
  // Storing the present state means SyncSource sees no change for a source that is active already,
  // and the start is left to OnCreationFinished. One added inactive starts from SyncSource when it
  // first becomes active.
  sources_.push_back({Handle<AudioSource>(&source), active});
  if (active && source.playOnCreate) startingSources_.emplace_back(&source);
}

void AudioSystem::OnCreationFinished() {
  std::vector<Handle<AudioSource>> starting;
  // Emptying the member first means each waiting source is tried once, and one queued while this
  // loop runs waits for the next call.
  starting.swap(startingSources_);
  for (const Handle<AudioSource>& h : starting) {
    AudioSource* source = h.Get();
    // Everything is checked again because the source may have been removed, destroyed, switched
    // off or had playOnCreate cleared since it was queued.
    if (source && source->playOnCreate && source->IsActiveAndEnabled() && !source->IsDestroyed()) {
      PlaySource(*source);
    }
  }
}

void AudioSystem::RemoveSource(AudioSource& source) {
  if (Voice* voice = VoiceOf(source)) {
    // Stopped first so that the record line is written while the voice still holds its clip and
    // path. The voice is then freed on the device before its entry is erased.
    StopVoice(*voice);
    device_->DestroyVoice(voice->id);
    voices_.erase(voice->id);
  }
  source.voice_ = 0;
  const Handle<AudioSource> handle(&source);
  std::erase_if(sources_, [&](const Tracked& t) { return t.source == handle; });
}

void AudioSystem::OnFrameBegin() {
  double now = engine_.GetTime().RealTime();
  device_->Advance(now - lastRealTime_);
  lastRealTime_ = now;
}

void AudioSystem::SyncSource(AudioSource& source, Tracked& tracked) {
  bool active = source.IsActiveAndEnabled() && !source.IsDestroyed();
  // Acts only on a change of state, so a source that stays active is not restarted every frame.
  // This comes before the voice lookup, because PlaySource may create the voice.
  if (active != tracked.wasActive) {
    tracked.wasActive = active;
    if (!active) {
      StopSource(source);
    } else if (source.playOnCreate) {
      PlaySource(source);
    }
  }
  Voice* voice = VoiceOf(source);
  if (!voice || !voice->playing) return;
  // The device ended the sound by itself, as a clip that does not loop does. Clearing playing
  // keeps the Finish line from being written again next frame.
  if (!device_->IsPlaying(voice->id)) {
    voice->playing = false;
    Write(SoundEventKind::Finish, *voice);
    return;
  }
  float volume = source.Volume();
  // Mute and volume are compared apart, so one frame can write both. Going from volume 1 to 0.5
  // while muting writes Mute with volume 1, then Volume with 0.5, and the gain becomes 0.
  if (source.mute != voice->muted) {
    voice->muted = source.mute;
    Write(voice->muted ? SoundEventKind::Mute : SoundEventKind::Unmute, *voice);
  }
  if (volume != voice->volume) {
    voice->volume = volume;
    Write(SoundEventKind::Volume, *voice);
  }
  voice->params.gain = voice->muted ? 0.0f : volume;
  voice->params.loop = source.loop;
  voice->params.spatial = source.spatial;
  voice->params.position = source.GetTransform().Position();
  device_->Update(voice->id, voice->params);
}

void AudioSystem::OnFrameEnd() {
  // Sources whose component has gone are dropped, the others brought up to date in order, in
  // one pass that finds each source once.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    AudioSource* source = sources_[i].source.Get();
    if (!source) continue;
    // Closes the gaps in place: of A, a vanished B and C, C moves from index 2 to 1 and the resize
    // leaves two. The move comes before the sync so that wasActive is updated in the entry that is
    // kept.
    if (kept != i) sources_[kept] = sources_[i];
    SyncSource(*source, sources_[kept++]);
  }
  sources_.resize(kept);
  // One-shots are freed once they have played out.
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& voice = it->second;
    // Voices of sources are passed over even when they have ended, since their source still holds
    // the id and may play again.
    if (voice.oneShot && !device_->IsPlaying(voice.id)) {
      if (voice.playing) {
        voice.playing = false;
        Write(SoundEventKind::Finish, voice);
      }
      device_->DestroyVoice(voice.id);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  // Without a main camera the listener sits at the world origin, unrotated. Reading the camera
  // after the sources are synced places both for the same frame.
  Vec3 listenerPosition{0, 0, 0};
  Quat listenerRotation = IdentityRotation();
  if (const Camera* camera = Camera::Main(engine_.CurrentScene())) {
    listenerPosition = camera->GetTransform().Position();
    listenerRotation = camera->GetTransform().Rotation();
  }
  device_->SetListener(listenerPosition, listenerRotation);
}

}  // namespace ct
