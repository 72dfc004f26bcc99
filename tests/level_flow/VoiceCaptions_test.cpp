// Captions of the voice lines: shown while their clip plays, the newest of two playing lines
// wins, hidden once nothing with a caption plays, and a warning for lists of unequal length.

#include "level_flow/VoiceCaptions.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "support/PlayerFixture.h"

namespace ct {
namespace {

constexpr const char* kShort = "sounds/tutorial/facing.wav";  // about 1.2 s
constexpr const char* kLong = "sounds/tutorial/steered.wav";  // about 2 s
constexpr const char* kUncaptioned = "sounds/player/jump.wav";

struct CaptionWorld : test::PlayerWorld {
  CaptionWorld() {
    SceneObject& screen = test::Place(Scene(), "Screen", Vec3(0));
    screen.SetActive(false);
    box = &Scene().CreateObject("Caption", &screen);
    box->SetActive(false);
    label = &Scene().CreateObject("Text", box).AddComponent<UiText>();
    captions = &screen.AddComponent<VoiceCaptions>();
    captions->label = label;
    captions->box = box;
    captions->clips = {{kShort}, {kLong}};
    captions->lines = {"Jump up onto it!", "Great! That is how you move."};
    screen.SetActive(true);
  }
  void Say(const char* clip) { AudioSource::PlayClipAtPoint(engine, {clip}, Vec3(0)); }
  SceneObject* box = nullptr;
  UiText* label = nullptr;
  VoiceCaptions* captions = nullptr;
};

TEST(VoiceCaptions, ShowTheNewestPlayingLineAndHideWhenAllHaveEnded) {
  CaptionWorld w;
  w.Run(1);
  EXPECT_FALSE(w.box->ActiveSelf());
  w.Say(kLong);
  w.Run(1);
  EXPECT_TRUE(w.box->ActiveSelf());
  EXPECT_EQ(w.label->text, "Great! That is how you move.");
  w.Say(kShort);
  w.Say(kUncaptioned);
  w.Run(1);
  EXPECT_EQ(w.label->text, "Jump up onto it!") << "the newest line with a caption";
  // The short line ends first; the long one is still playing.
  w.Run(int(1.4 * 60));
  EXPECT_TRUE(w.box->ActiveSelf());
  EXPECT_EQ(w.label->text, "Great! That is how you move.");
  w.Run(60);
  EXPECT_FALSE(w.box->ActiveSelf());
}

TEST(VoiceCaptions, ListsOfUnequalLengthCaptionOnlyThePairsAndSaySo) {
  test::PlayerWorld w;
  LogCapture log;
  SceneObject& screen = test::Place(w.Scene(), "Screen", Vec3(0));
  screen.SetActive(false);
  VoiceCaptions& captions = screen.AddComponent<VoiceCaptions>();
  UiText& label = w.Scene().CreateObject("Text", &screen).AddComponent<UiText>();
  captions.label = &label;
  captions.clips = {{kShort}, {kLong}};
  captions.lines = {"Jump up onto it!"};
  screen.SetActive(true);
  w.Run(1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "VoiceCaptions has 2 clips and 1 lines; only the first 1 pairs have captions"));
  AudioSource::PlayClipAtPoint(w.engine, {kLong}, Vec3(0));
  w.Run(1);
  EXPECT_EQ(label.text, "") << "no line for the second clip";
}

}  // namespace
}  // namespace ct
