// Sound sources and one-shots, through the silent device's record.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

constexpr float kPositionTolerance = 1e-5f;

/// Writes a silent 16-bit WAV of `seconds` at 22,050 Hz.
void WriteWav(const std::filesystem::path& file, double seconds, int channels = 1) {
  // The frame count is cut to a whole number. The mono clip of 0.5 s has 11,025 frames and 22,050
  // bytes of samples; the stereo clip of 0.25 s comes to 5,512.5, so 5,512 frames and 22,048
  // bytes.
  const uint32_t rate = 22050;
  const uint32_t frames = uint32_t(seconds * rate);
  const uint32_t dataBytes = frames * uint32_t(channels) * 2;
  // Opening an output stream does not create missing folders, so the sounds folder has to exist
  // first.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  // Numbers are written as they lie in memory. WAV fields are little-endian, so this needs a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The size in the RIFF header leaves out its own first 8 bytes. The 36 is 4 for "WAVE", 24 for
  // the format chunk with its header, and 8 for the header of the data chunk.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  // Format 1 is plain uncompressed PCM.
  u16(1);
  u16(uint16_t(channels));
  u32(rate);
  // Bytes per second, then bytes per frame: 88,200 and 4 for the stereo clip. Both have to agree
  // with the rate, channels and 16 bits written beside them.
  u32(rate * uint32_t(channels) * 2);
  u16(uint16_t(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  // Samples of 16 bits are signed, so zero is silence.
  std::string zeros(dataBytes, '\0');
  out.write(zeros.data(), std::streamsize(zeros.size()));
}

/// An engine with a silent audio system and an assets folder holding two clips:
/// "sounds/beep.wav" (0.5 s) and "sounds/loop.wav" (0.25 s).
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name make the folder unique, so tests running side by side
    // neither share clips nor delete each other's.
    root_ = std::filesystem::temp_directory_path() /
            ("cubetown-audio-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    WriteWav(root_ / "sounds/beep.wav", 0.5);
    WriteWav(root_ / "sounds/loop.wav", 0.25, 2);
    audio_ = &engine_.AddSystem(
        std::make_unique<AudioSystem>(engine_, AudioSettings{.assetRoot = root_}));
  }
  // The folder goes before engine_ does, because gtest calls TearDown before it destroys the
  // fixture's members.
  void TearDown() override { std::filesystem::remove_all(root_); }

  /// The kinds of the record's lines, in order.
  std::vector<SoundEventKind> Kinds() const {
    std::vector<SoundEventKind> kinds;
    for (const SoundRecord& r : audio_->Record()) kinds.push_back(r.kind);
    return kinds;
  }

  std::filesystem::path root_;
  Engine engine_;
  AudioSystem* audio_ = nullptr;  // owned by engine_
};

TEST_F(AudioTest, OneShotIsRecordedWithClipPositionVolumeAndTime) {
  // Running six frames first makes the game time differ from zero, so the recorded time below
  // proves something.
  RunFrames(engine_, 6);
  SceneObject& gem = engine_.CurrentScene().CreateObject("Gem");
  AudioSource::PlayClipAtPoint(engine_, {"sounds/beep.wav"}, {1, 2, 3}, 0.5f);
  // The caller goes at once; its sound plays on.
  engine_.CurrentScene().Destroy(gem);
  RunFrames(engine_, 1);
  EXPECT_EQ(audio_->PlayingOneShots(), 1);

  ASSERT_EQ(audio_->Record().size(), 1u);
  const SoundRecord& play = audio_->Record()[0];
  EXPECT_EQ(play.kind, SoundEventKind::Play);
  EXPECT_EQ(play.clip, "sounds/beep.wav");
  EXPECT_NEAR(play.position.x, 1, kPositionTolerance);
  EXPECT_NEAR(play.position.y, 2, kPositionTolerance);
  EXPECT_NEAR(play.position.z, 3, kPositionTolerance);
  EXPECT_FLOAT_EQ(play.volume, 0.5f);
  EXPECT_TRUE(play.oneShot);
  EXPECT_FALSE(play.loop);
  // The time is that of the call, after six frames, and not the end of the seventh frame, which
  // has also run by now.
  EXPECT_NEAR(play.gameTime, 6 * kFrame, 1e-6);

  // 0.5 s of clip: done within 31 frames of 1/60 s, and then freed.
  RunFrames(engine_, 31);
  EXPECT_EQ(audio_->PlayingOneShots(), 0);
  EXPECT_EQ(Kinds(), (std::vector{SoundEventKind::Play, SoundEventKind::Finish}));
}

TEST_F(AudioTest, OneShotVolumeIsClamped) {
  struct Case {
    const char* name;
    float volume;
    float recorded;
  };
  const Case cases[] = {{"above one", 2.5f, 1.0f}, {"below zero", -1.0f, 0.0f}, {"inside", 0.25f, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the record makes entry 0 belong to this case. No frame runs in the loop, so the
    // one-shots from earlier cases cannot add a Finish line.
    audio_->ClearRecord();
    AudioSource::PlayClipAtPoint(engine_, {"sounds/beep.wav"}, {0, 0, 0}, c.volume);
    ASSERT_EQ(audio_->Record().size(), 1u);
    EXPECT_FLOAT_EQ(audio_->Record()[0].volume, c.recorded);
  }
}

TEST_F(AudioTest, LoopedSourceMutedThenStopped) {
  SceneObject& camera = engine_.CurrentScene().CreateObject("Main Camera");
  camera.transform.SetPosition({0, 1, -10});
  AudioSource& music = camera.AddComponent<AudioSource>();
  music.clip = {"sounds/loop.wav"};
  music.loop = true;
  music.SetVolume(0.8f);
  music.Play();
  // Far longer than the clip: a looping source plays on.
  RunFrames(engine_, 60);
  EXPECT_TRUE(music.IsPlaying());
  // A plain field, so nothing is recorded at the moment it is set. The next frame notices the
  // change and records the Mute.
  music.mute = true;
  RunFrames(engine_, 1);
  // Muted, it still plays (silently).
  EXPECT_TRUE(music.IsPlaying());
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  RunFrames(engine_, 1);

  EXPECT_EQ(Kinds(), (std::vector{SoundEventKind::Play, SoundEventKind::Mute, SoundEventKind::Stop}));
  const auto& r = audio_->Record();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_TRUE(r[0].loop);
  EXPECT_FALSE(r[0].oneShot);
  EXPECT_EQ(r[0].source, "Main Camera");
  EXPECT_FLOAT_EQ(r[0].volume, 0.8f);
  EXPECT_NEAR(r[0].position.z, -10, kPositionTolerance);
  EXPECT_FALSE(r[0].muted);
  EXPECT_TRUE(r[1].muted);
  // The field was set after 60 frames and noticed during the 61st, by which time the clock had
  // already moved on to 61 frames.
  EXPECT_NEAR(r[1].gameTime, 61 * kFrame, 1e-6);
  EXPECT_TRUE(r[2].muted);
  // Stop is recorded when it is called, before the last frame runs, so it carries the same time as
  // the Mute.
  EXPECT_NEAR(r[2].gameTime, 61 * kFrame, 1e-6);
}

TEST_F(AudioTest, ClipThatDoesNotLoopEnds) {
  AudioSource& s = engine_.CurrentScene().CreateObject("Bell").AddComponent<AudioSource>();
  s.clip = {"sounds/beep.wav"};
  s.Play();
  // The clip lasts 30 frames. At 29 frames, about 0.483 s, it must still play, and at 31, about
  // 0.517 s, it must be over. Skipping the exact end keeps rounding of the clock from deciding the
  // result.
  RunFrames(engine_, 29);
  EXPECT_TRUE(s.IsPlaying());
  RunFrames(engine_, 2);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(Kinds(), (std::vector{SoundEventKind::Play, SoundEventKind::Finish}));
}

TEST_F(AudioTest, PlayOnCreateFollowsTheObjectsActivation) {
  SceneObject& o = engine_.CurrentScene().CreateObject("Radio");
  // Made inactive, as a scene file would, so the fields are set before creation.
  o.SetActive(false);
  AudioSource& s = o.AddComponent<AudioSource>();
  s.clip = {"sounds/loop.wav"};
  s.loop = true;
  s.playOnCreate = true;
  o.SetActive(true);
  EXPECT_TRUE(s.IsPlaying());
  // Turning the object off stops the source and turning it on again starts it anew, which gives
  // the second Play in the record. So playOnCreate acts on later activations too, not just the
  // first.
  o.SetActive(false);
  RunFrames(engine_, 1);
  EXPECT_FALSE(s.IsPlaying());
  o.SetActive(true);
  RunFrames(engine_, 1);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(Kinds(), (std::vector{SoundEventKind::Play, SoundEventKind::Stop, SoundEventKind::Play}));
}

TEST_F(AudioTest, SourceVolumeIsClamped) {
  AudioSource& s = engine_.CurrentScene().CreateObject("S").AddComponent<AudioSource>();
  struct Case {
    const char* name;
    float set;
    float read;
  };
  const Case cases[] = {{"above one", 3, 1}, {"below zero", -0.5f, 0}, {"inside", 0.3f, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit is applied to the value as it is set, and Volume() reads back the limited one.
    s.SetVolume(c.set);
    EXPECT_FLOAT_EQ(s.Volume(), c.read);
  }
}

TEST_F(AudioTest, SceneDataVolumeIsClampedAtCreation) {
  SceneObject& o = engine_.CurrentScene().CreateObject("S");
  o.SetActive(false);
  AudioSource& s = o.AddComponent<AudioSource>();
  // Reading a field needs a context for looking up references. A volume holds none, so this one
  // answers each lookup with an error.
  struct NoRefs : FieldReadContext {
    Result<SceneObject*> ResolveObject(std::string_view) const override { return Error{"none"}; }
  } refs;
  // This writes the field the way scene data does, without going through SetVolume. A value out of
  // range is accepted here and limited to 1 only when creation runs, which is why the object is
  // kept inactive until after the read.
  ASSERT_TRUE(s.Type().FindField("volume")->read(s, Json(4.0), refs).Ok());
  o.SetActive(true);
  EXPECT_FLOAT_EQ(s.Volume(), 1.0f);
}

TEST_F(AudioTest, RemovedSourceStops) {
  SceneObject& o = engine_.CurrentScene().CreateObject("Jukebox");
  AudioSource& s = o.AddComponent<AudioSource>();
  s.clip = {"sounds/loop.wav"};
  s.loop = true;
  s.Play();
  // The source is never stopped by hand. Destroying its object has to end the loop, or it would
  // play on with no owner.
  engine_.CurrentScene().Destroy(o);
  RunFrames(engine_, 1);
  EXPECT_EQ(Kinds(), (std::vector{SoundEventKind::Play, SoundEventKind::Stop}));
}

TEST_F(AudioTest, MissingClipIsOneErrorLineAndNoSound) {
  LogCapture log;
  AudioSource& s = engine_.CurrentScene().CreateObject("S").AddComponent<AudioSource>();
  s.clip = {"sounds/none.wav"};
  // Played twice on purpose: the second failure for the same clip must not log again, so a sound
  // triggered often cannot flood the log.
  s.Play();
  s.Play();
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(audio_->Record().empty());
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_EQ(log.Texts(LogLevel::Error)[0],
            "Sound clip \"sounds/none.wav\" cannot be played: " + (root_ / "sounds/none.wav").string() +
                ": cannot open the file");
}

// A clip left unset counts as a choice, not a mistake, for sources and one-shots alike. The check
// covers log lines of all levels, so even a warning would fail it.
TEST_F(AudioTest, EmptyClipIsSilentlyNothing) {
  LogCapture log;
  AudioSource& s = engine_.CurrentScene().CreateObject("S").AddComponent<AudioSource>();
  s.Play();
  AudioSource::PlayClipAtPoint(engine_, {}, {0, 0, 0});
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_TRUE(audio_->Record().empty());
  EXPECT_TRUE(log.Lines().empty());
}

// The driver variable has to be set before the AudioSystem is built, because the device is opened
// during construction. The capture also comes first, to catch the warning. The variable stays set
// for the rest of the process.
TEST(AudioOutput, SpeakersFallBackToSilentWhenNoDeviceOpens) {
  // A driver list naming no real driver leaves OpenAL without a device, as on a machine with
  // no sound card.
  ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
  LogCapture log;
  Engine engine;
  AudioSystem& audio =
      engine.AddSystem(std::make_unique<AudioSystem>(engine, AudioSettings{.output = SoundOutput::Speakers}));
  EXPECT_TRUE(audio.IsSilent());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No sound device could be opened; the game runs silent"));
  // Frames must still run without a device, so the silent fallback is exercised and not just
  // reported.
  RunFrames(engine, 2);
}

}  // namespace
}  // namespace ct::test
