// An owner's creation may switch off what its required sound source would do on creation: the
// source, made first as a companion, starts only once the whole object has been created.

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "engine/audio/AudioSource.h"

namespace ct::test {
namespace {

TEST(CompanionSound, PlayOnCreationWaitsForTheOwnersCreation) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> addOwner;
    bool plays;
  };
  const Case cases[] = {
      {"under Health", [](SceneObject& o) { o.AddComponent<Health>(); }, false},
      {"under Hazard",
       [](SceneObject& o) {
         o.AddComponent<BoxCollider>().isTrigger = true;
         o.AddComponent<Hazard>();
       },
       false},
      {"alone", [](SceneObject& o) { o.AddComponent<AudioSource>(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    w.Make("Owner", {0, 5, 0}, [&](SceneObject& o) {
      c.addOwner(o);
      AudioSource& source = *o.GetComponent<AudioSource>();
      source.clip = SoundClip{"sounds/combat/hurt.wav"};
      source.playOnCreate = true;
    });
    w.Run(2);
    EXPECT_EQ(w.Played(), c.plays ? std::vector<std::string>{"sounds/combat/hurt.wav"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace ct::test
