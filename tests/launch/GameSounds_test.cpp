// The shipped sounds as a player hears them: no clip clips or clicks at its ends, the effects
// are about equally loud and so are the tutorial's spoken lines, the music sits under the
// effects and loops without a seam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/WavFile.h"

namespace ct::test {
namespace {

namespace fs = std::filesystem;

constexpr double kPeakLimitDb = -1.0;
/// Effects within ±3 dB of each other; the spoken lines too.
constexpr double kEffectsSpreadDb = 6.0;
constexpr double kMusicRmsDb = -18.0;
constexpr double kMusicToleranceDb = 1.0;
/// A clip's first and last samples: below -40 dBFS, so starting and stopping it never clicks.
constexpr double kSilentEndDb = -40.0;

struct Levels {
  std::string name;
  double peakDb = 0, rmsDb = 0, firstDb = 0, lastDb = 0;
  /// The jump from the last sample to the first over the largest jump between neighbours.
  double seam = 0;
};

double Db(double x) { return 20 * std::log10(std::max(x, 1e-9)); }

Levels Measure(const fs::path& file, const std::string& name) {
  auto pcm = LoadWav(file);
  EXPECT_TRUE(pcm.Ok()) << pcm.Message();
  Levels l{.name = name};
  if (!pcm || pcm.Value().samples.empty()) return l;
  const std::vector<int16_t>& s = pcm.Value().samples;
  double peak = 0, sum = 0, step = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double v = s[i] / 32768.0;
    peak = std::max(peak, std::abs(v));
    sum += v * v;
    if (i > 0) step = std::max(step, std::abs(v - s[i - 1] / 32768.0));
  }
  l.peakDb = Db(peak);
  l.rmsDb = Db(std::sqrt(sum / double(s.size())));
  l.firstDb = Db(std::abs(s.front() / 32768.0));
  l.lastDb = Db(std::abs(s.back() / 32768.0));
  l.seam = std::abs(s.front() - s.back()) / 32768.0 / std::max(step, 1e-9);
  return l;
}

/// The loudest and quietest RMS of `clips`, each of which must peak under the limit and start
/// and end in silence.
std::pair<double, double> CheckClips(const std::vector<Levels>& clips) {
  double loudest = -1e9, quietest = 1e9;
  for (const Levels& e : clips) {
    SCOPED_TRACE(e.name);
    EXPECT_LE(e.peakDb, kPeakLimitDb);
    EXPECT_LT(e.firstDb, kSilentEndDb);
    EXPECT_LT(e.lastDb, kSilentEndDb);
    loudest = std::max(loudest, e.rmsDb);
    quietest = std::min(quietest, e.rmsDb);
  }
  return {loudest, quietest};
}

TEST(GameSounds, EffectsAreEvenMusicIsQuieterAndNothingClicks) {
  const fs::path root = fs::path(CUBETOWN_SOURCE_DIR) / "assets" / "sounds";
  std::vector<Levels> effects, voices, music;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".wav") continue;
    const std::string name = fs::relative(entry.path(), root).generic_string();
    const bool isMusic = name.rfind("music/", 0) == 0 || name.ends_with("-music.wav");
    const bool isVoice = name.rfind("tutorial/", 0) == 0;
    (isMusic ? music : isVoice ? voices : effects).push_back(Measure(entry.path(), name));
  }
  ASSERT_FALSE(effects.empty());
  ASSERT_FALSE(music.empty());

  const auto [loudest, quietest] = CheckClips(effects);
  EXPECT_LE(loudest - quietest, kEffectsSpreadDb) << "effects from " << quietest << " to " << loudest << " dB RMS";
  const auto [loudestVoice, quietestVoice] = CheckClips(voices);
  if (!voices.empty()) {
    EXPECT_LE(loudestVoice - quietestVoice, kEffectsSpreadDb)
        << "spoken lines from " << quietestVoice << " to " << loudestVoice << " dB RMS";
  }
  for (const Levels& m : music) {
    SCOPED_TRACE(m.name);
    EXPECT_LE(m.peakDb, kPeakLimitDb);
    EXPECT_NEAR(m.rmsDb, kMusicRmsDb, kMusicToleranceDb);
    EXPECT_LT(m.rmsDb, quietest) << "music must sit under every effect";
    // Looping, the last sample leads into the first like any two neighbours inside the clip.
    EXPECT_LE(m.seam, 1.0);
  }
}

}  // namespace
}  // namespace ct::test
