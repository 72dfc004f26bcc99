/*
 * Plays sound through OpenAL behind the SoundDevice interface. Callers hold ids, which map to
 * OpenAL buffers and sources here; 0 stands for failure, and calls with an unknown voice id do
 * nothing or report false. The factory opens the default device and makes a context current before
 * constructing the object, because the al calls act on the current context. World positions and
 * directions have z mirrored on their way to OpenAL.
 */
#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <vector>

#include "engine/audio/SoundDevice.h"
#include "engine/core/Log.h"

namespace ct {

namespace {

// Sounds keep full loudness up to this distance from the listener, then fade as 1/d.
constexpr float kReferenceDistance = 6.0f;
// The clamped model stops fading here: a source at gain 1 is at 6/12 = 0.5 at distance 12, and at
// 6/200 = 0.03 from 200 onwards.
constexpr float kMaxDistance = 200.0f;

class OpenAlSoundDevice final : public SoundDevice {
 public:
  OpenAlSoundDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }
  // Sources go before buffers, since OpenAL refuses to delete a buffer that is attached to a
  // source. The context is then released and destroyed before its device is closed.
  ~OpenAlSoundDevice() override {
    for (auto& [id, source] : voices_) alDeleteSources(1, &source);
    if (!buffers_.empty()) alDeleteBuffers(ALsizei(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  SoundBufferId CreateBuffer(const PcmData& pcm) override {
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 pcm.samples.data(), ALsizei(pcm.samples.size() * sizeof(int16_t)), pcm.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers_.push_back(buffer);
    // The id is the position plus one, so the first buffer gets 1. Buffers stay in the list until
    // the device is destroyed, which keeps earlier ids valid.
    return SoundBufferId(buffers_.size());
  }

  SoundVoiceId CreateVoice() override {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
    // Ids count up and are not used again, so the id of a destroyed voice can't reach a newer one.
    voices_[++lastVoice_] = source;
    return lastVoice_;
  }

  void DestroyVoice(SoundVoiceId voice) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    voices_.erase(it);
  }

  void Play(SoundVoiceId voice, const VoiceParams& params) override {
    ALuint source = Source(voice);
    ALuint buffer = Buffer(params.buffer);
    if (!source || !buffer) return;
    // A source must not be playing when its buffer is changed, and stopping also makes the next
    // play start from the beginning. Parameters are applied before playback so that the first
    // samples have the right gain and place.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, ALint(buffer));
    Apply(source, params);
    alSourcePlay(source);
  }

  void Update(SoundVoiceId voice, const VoiceParams& params) override {
    if (ALuint source = Source(voice)) Apply(source, params);
  }

  void Stop(SoundVoiceId voice) override {
    if (ALuint source = Source(voice)) alSourceStop(source);
  }

  bool IsPlaying(SoundVoiceId voice) const override {
    ALuint source = Source(voice);
    if (!source) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }

  void SetListener(Vec3 position, Quat rotation) override {
    // OpenAL is right-handed with -z ahead; our world has +z ahead, so mirror z.
    Vec3 forward = rotation * kWorldForward;
    Vec3 up = rotation * kWorldUp;
    // OpenAL takes the forward vector first, then up. An unrotated listener's forward (0, 0, 1)
    // becomes (0, 0, -1).
    ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    alListenerfv(AL_ORIENTATION, orientation);
  }

  void Advance(double) override {}
  bool IsSilent() const override { return false; }

 private:
  void Apply(ALuint source, const VoiceParams& params) {
    alSourcef(source, AL_GAIN, params.gain);
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    if (params.spatial) {
      alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
      // Mirrored like the listener: a source at z 10 and a listener at z 4 become -10 and -4,
      // still 6 apart.
      alSource3f(source, AL_POSITION, params.position.x, params.position.y, -params.position.z);
    } else {
      // Heard as is: at the listener.
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      // Both settings are written each time because a voice can change between spatial and not. At
      // distance 0 the clamped model gives full gain.
      alSource3f(source, AL_POSITION, 0, 0, 0);
    }
  }
  ALuint Source(SoundVoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second;
  }
  ALuint Buffer(SoundBufferId id) const {
    return id >= 1 && id <= buffers_.size() ? buffers_[id - 1] : 0;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<ALuint> buffers_;
  std::map<SoundVoiceId, ALuint> voices_;
  SoundVoiceId lastVoice_ = 0;
};

}  // namespace

std::unique_ptr<SoundDevice> CreateOpenAlSoundDevice() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  // Each failure releases what was opened so far, and null tells the caller to do without this
  // device.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlSoundDevice>(device, context);
}

}  // namespace ct
