#pragma once
// Reading WAV files: uncompressed PCM, 8 or 16 bits, mono or stereo, any sample rate.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace ct {

/// Decoded samples of a clip, 16-bit signed, channels interleaved.
struct PcmData {
  int channels = 1;
  int sampleRate = 22050;
  std::vector<int16_t> samples;

  /// Frames (one sample per channel) in the clip.
  std::size_t FrameCount() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
  /// Length of the clip in seconds.
  double DurationSeconds() const {
    return sampleRate > 0 ? double(FrameCount()) / double(sampleRate) : 0.0;
  }
};

/// Decodes a WAV file held in memory; `name` is used in error messages.
Result<PcmData> ParseWav(std::span<const uint8_t> bytes, std::string_view name);
/// Reads and decodes a WAV file.
Result<PcmData> LoadWav(const std::filesystem::path& file);

}  // namespace ct
