// Hazards: a body of a listed tag is hurt and knocked back on contact or on entering the
// volume, another tag is ignored, a tag listed twice hurts twice, and switched-off kinds of
// entry never hurt.

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"

namespace ct::test {
namespace {

constexpr const char* kHit = "sounds/combat/spikes-hit.wav";

TEST(HazardHits, HurtsTheListedTagsOnlyByTheKindsOfEntrySwitchedOn) {
  struct Case {
    const char* name;
    const char* victimTag;
    std::vector<std::string> effectedTags;  // empty: the hazard's own list
    bool trigger;  // the hazard is a trigger volume
    bool triggerEnter, collisionEnter;
    int damage;     // hit points the victim lost
    int hitSounds;  // the hazard's sound, heard on contact hits only
  };
  const Case cases[] = {
      {"the player on spikes as they come", "Player", {}, false, false, true, 1, 1},
      {"an enemy on spikes meant for the player", "Enemy", {"Player"}, false, false, true, 0, 0},
      {"an enemy on spikes listing it second", "Enemy", {"Player", "Enemy"}, false, false, true, 1, 1},
      {"a tag listed twice", "Player", {"Player", "Player"}, false, false, true, 2, 2},
      {"contact switched off", "Player", {"Player"}, false, false, false, 0, 0},
      {"into a fire volume", "Player", {"Player"}, true, true, false, 1, 0},
      {"into a volume that does not hurt on entry", "Player", {"Player"}, true, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    w.Make("Spikes", {0, 0, 0}, [&](SceneObject& o) {
      BoxCollider& box = o.AddComponent<BoxCollider>();
      box.size = {4, 1, 4};
      box.isTrigger = c.trigger;
      Hazard& hazard = o.AddComponent<Hazard>();
      if (!c.effectedTags.empty()) hazard.effectedTags = c.effectedTags;
      hazard.triggerEnter = c.triggerEnter;
      hazard.collisionEnter = c.collisionEnter;
      hazard.hitSound = SoundClip{kHit};
    });
    Health* health = nullptr;
    RigidBody* body = nullptr;
    w.Make("Victim", {0.5f, 2, 0}, [&](SceneObject& o) {
      o.tag = c.victimTag;
      body = &o.AddComponent<RigidBody>();
      o.AddComponent<BoxCollider>();
      health = &o.AddComponent<Health>();
      health->currentHealth = 5;
    });
    float highestRise = 0;
    w.hooks->everyFrame = [&] { highestRise = std::max(highestRise, body->Velocity().y); };
    w.Run(60);
    EXPECT_EQ(5 - health->currentHealth, c.damage);
    int sounds = 0;
    for (const std::string& clip : w.Played()) sounds += clip == kHit;
    EXPECT_EQ(sounds, c.hitSounds);
    // A hit throws the victim up and off: 25 m/s along (0.5, 0.6, 0) and 6 m/s up.
    if (c.damage > 0) {
      EXPECT_GT(highestRise, 15);
    } else {
      EXPECT_LT(highestRise, 0.5f);
    }
  }
}

}  // namespace
}  // namespace ct::test
