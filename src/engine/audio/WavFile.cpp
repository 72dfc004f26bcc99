/*
 * Turns WAV bytes into interleaved 16-bit samples. LoadWav reads the file and hands its bytes to
 * ParseWav, which walks the chunks, remembers the format fields and the sample bytes, and checks
 * and converts them only after the walk. Unknown chunks are skipped, and if a chunk kind repeats,
 * the last one counts.
 */
#include "engine/audio/WavFile.h"

#include <fmt/format.h>

#include <cstring>

#include "engine/core/FileRead.h"

namespace ct {

namespace {
// Assembles the little-endian value byte by byte, so neither the alignment of `p` nor the host's
// byte order matters.
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
}  // namespace

Result<PcmData> ParseWav(std::span<const uint8_t> bytes, std::string_view name) {
  auto fail = [&](std::string_view why) { return Error{fmt::format("{}: {}", name, why)}; };
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return fail("not a WAV file (no RIFF/WAVE header)");
  }
  bool haveFormat = false;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  std::span<const uint8_t> data;
  bool haveData = false;
  std::size_t at = 12;
  // A chunk header takes 8 bytes, a tag and a size; fewer leftover bytes end the walk.
  while (at + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + at;
    uint32_t size = ReadU32(chunk + 4);
    std::size_t bodyAt = at + 8;
    // A truncated last chunk is read as far as it goes; editors often write a wrong size there.
    std::size_t available = std::min<std::size_t>(size, bytes.size() - bodyAt);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below end at byte 16 of the chunk body.
      if (available < 16) return fail("format chunk is too short");
      const uint8_t* f = bytes.data() + bodyAt;
      format = ReadU16(f);
      channels = ReadU16(f + 2);
      rate = ReadU32(f + 4);
      bits = ReadU16(f + 14);
      // The extensible format keeps the real format code in the first two bytes of its subformat,
      // at offset 24.
      if (format == kFormatExtensible && available >= 26) format = ReadU16(f + 24);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = bytes.subspan(bodyAt, available);
      haveData = true;
    }
    // Chunks are padded to an even length.
    at = bodyAt + size + (size & 1u);
  }
  if (!haveFormat) return fail("no format chunk");
  if (!haveData) return fail("no data chunk");
  if (format != kFormatPcm) return fail(fmt::format("format {} is not plain PCM", format));
  if (channels != 1 && channels != 2) return fail(fmt::format("{} channels (1 or 2 supported)", channels));
  if (bits != 8 && bits != 16) return fail(fmt::format("{} bits per sample (8 or 16 supported)", bits));
  if (rate == 0) return fail("sample rate is 0");

  PcmData pcm;
  pcm.channels = channels;
  pcm.sampleRate = int(rate);
  const std::size_t bytesPerFrame = std::size_t(channels) * (bits / 8);
  // The division drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames, and 2
  // bytes are ignored.
  const std::size_t frames = data.size() / bytesPerFrame;
  pcm.samples.resize(frames * channels);
  for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
    if (bits == 16) {
      pcm.samples[i] = int16_t(ReadU16(data.data() + 2 * i));
    } else {
      // 8-bit WAV is unsigned around 128.
      pcm.samples[i] = int16_t((int(data[i]) - 128) << 8);
    }
  }
  return pcm;
}

Result<PcmData> LoadWav(const std::filesystem::path& file) {
  Result<std::string> bytes = ReadWholeFile(file);
  if (!bytes) return Error{fmt::format("{}: cannot open the file", file.string())};
  // The result owns its samples, so the local `bytes` may go away on return.
  return ParseWav({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, file.string());
}

}  // namespace ct
