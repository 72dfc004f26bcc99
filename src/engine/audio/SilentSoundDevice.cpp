/*
 * Simulates the timing of playback without producing sound. CreateBuffer keeps only each clip's
 * length, Play loads that length into the voice's countdown, and Advance runs the countdown and
 * clears the flag that IsPlaying reports. Voice calls with an unknown id do nothing.
 */
#include <map>
#include <vector>

#include "engine/audio/SoundDevice.h"

namespace ct {

namespace {

class SilentSoundDevice final : public SoundDevice {
 public:
  SoundBufferId CreateBuffer(const PcmData& pcm) override {
    durations_.push_back(pcm.DurationSeconds());
    // The id is the size after the push, so the first buffer is 1 and 0 stays free for none;
    // Duration subtracts the 1 again.
    return SoundBufferId(durations_.size());
  }
  SoundVoiceId CreateVoice() override {
    voices_[++lastVoice_] = {};
    return lastVoice_;
  }
  void DestroyVoice(SoundVoiceId voice) override { voices_.erase(voice); }
  void Play(SoundVoiceId voice, const VoiceParams& params) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.playing = params.buffer != 0;
    it->second.loop = params.loop;
    it->second.remaining = Duration(params.buffer);
  }
  void Update(SoundVoiceId voice, const VoiceParams& params) override {
    // The countdown is frozen while looping, so clearing the flag lets Advance continue from the
    // time left.
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = params.loop;
  }
  void Stop(SoundVoiceId voice) override {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.playing = false;
  }
  bool IsPlaying(SoundVoiceId voice) const override {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
  }
  void SetListener(Vec3, Quat) override {}
  void Advance(double realSeconds) override {
    for (auto& [id, v] : voices_) {
      // A 0.5 s clip advanced by 0.3 s twice reaches -0.1 and stops.
      if (!v.playing || v.loop) continue;
      v.remaining -= realSeconds;
      if (v.remaining <= 0) v.playing = false;
    }
  }
  bool IsSilent() const override { return true; }

 private:
  struct Voice {
    bool playing = false;
    bool loop = false;
    double remaining = 0;
  };
  double Duration(SoundBufferId buffer) const {
    return buffer >= 1 && buffer <= durations_.size() ? durations_[buffer - 1] : 0.0;
  }
  std::vector<double> durations_;
  std::map<SoundVoiceId, Voice> voices_;
  SoundVoiceId lastVoice_ = 0;
};

}  // namespace

std::unique_ptr<SoundDevice> CreateSilentSoundDevice() {
  return std::make_unique<SilentSoundDevice>();
}

}  // namespace ct
