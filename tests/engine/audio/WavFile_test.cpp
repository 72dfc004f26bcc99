// Decoding WAV files.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/WavFile.h"

namespace ct::test {
namespace {

/// A WAV image with the given format fields and data bytes.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint16_t bits,
                         std::vector<uint8_t> data, bool withData = true) {
  std::vector<uint8_t> b;
  auto put = [&](const void* p, std::size_t n) {
    // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes,
    // so the empty-data case stops here.
    if (n == 0) return;
    const std::size_t at = b.size();
    b.resize(at + n);
    std::memcpy(b.data() + at, p, n);
  };
  auto u32 = [&](uint32_t v) { put(&v, 4); };
  auto u16 = [&](uint16_t v) { put(&v, 2); };
  put("RIFF", 4);
  // The RIFF size stays 0, so these tests also need a parser that finds chunks without relying on
  // it.
  u32(0);
  put("WAVE", 4);
  put("LIST", 4);  // an unrelated chunk of odd length, padded
  // The size says 3 but four bytes follow. A reader that skips only 3 lands on the pad byte and
  // misses the fmt chunk.
  u32(3);
  put("abc\0", 4);
  put("fmt ", 4);
  u32(16);
  u16(format);
  u16(channels);
  u32(8000);
  u32(8000u * channels * bits / 8);
  u16(uint16_t(channels * bits / 8));
  u16(bits);
  if (withData) {
    put("data", 4);
    u32(uint32_t(data.size()));
    put(data.data(), data.size());
  }
  return b;
}

TEST(WavFile, DecodesPcm) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int channels;
    std::vector<int16_t> samples;
  };
  // 16-bit samples are little-endian, so 0x00 0x80 reads as -32768. 8-bit ones become (v - 128) *
  // 256: 255 gives 32512 and 129 gives 256.
  const Case cases[] = {
      {"16-bit mono", Wav(1, 1, 16, {0x00, 0x80, 0xff, 0x7f, 0x01, 0x00}), 1, {-32768, 32767, 1}},
      {"8-bit stereo, unsigned around 128", Wav(1, 2, 8, {0, 128, 255, 129}), 2, {-32768, 0, 32512, 256}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pcm = ParseWav(c.bytes, "t.wav");
    ASSERT_TRUE(pcm.Ok()) << pcm.Message();
    EXPECT_EQ(pcm->channels, c.channels);
    EXPECT_EQ(pcm->sampleRate, 8000);
    EXPECT_EQ(pcm->samples, c.samples);
  }
}

TEST(WavFile, DurationCountsFramesNotSamples) {
  // 32000 bytes at 4 bytes per stereo frame make 8000 frames, one second at 8000 Hz. Counting
  // samples would give 2.
  auto pcm = ParseWav(Wav(1, 2, 16, std::vector<uint8_t>(8000 * 4)), "t.wav");
  ASSERT_TRUE(pcm.Ok());
  EXPECT_DOUBLE_EQ(pcm->DurationSeconds(), 1.0);
}

TEST(WavFile, RefusesWhatItCannotPlay) {
  // Twenty bytes are more than the 12-byte RIFF/WAVE header, so the missing tags cause the
  // refusal, not the length.
  std::vector<uint8_t> notRiff(20, 'x');
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  // The compressed case also has an unsupported 4 bits per sample, so its message needs the format
  // checked before the bit depth.
  const Case cases[] = {
      {"not a WAV", notRiff, "t.wav: not a WAV file (no RIFF/WAVE header)"},
      {"compressed", Wav(2, 1, 4, {0, 0}), "t.wav: format 2 is not plain PCM"},
      {"24-bit", Wav(1, 1, 24, {0, 0, 0}), "t.wav: 24 bits per sample (8 or 16 supported)"},
      {"six channels", Wav(1, 6, 16, {}), "t.wav: 6 channels (1 or 2 supported)"},
      {"no data", Wav(1, 1, 16, {}, false), "t.wav: no data chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pcm = ParseWav(c.bytes, "t.wav");
    ASSERT_FALSE(pcm.Ok());
    EXPECT_EQ(pcm.Message(), c.message);
  }
}

}  // namespace
}  // namespace ct::test
