// Checkpoints: the repairs at creation, the player's touch (respawn point, colours, sound,
// count up to three, removal), the first run's flag instead of the count, bodies that are not
// the player, a player without health, and two player colliders in one step.

#include "level_objects/Checkpoint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatFixture.h"
#include "combat/Health.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "launch/Game.h"
#include "level_flow/GUIManager.h"
#include "level_flow/StoredProgress.h"
#include "level_objects/LevelObjectsFixture.h"
#include "support/ExpectVec.h"

namespace ct::test {
namespace {

// Compared with the captured log as a whole text, so a change of wording in the component fails
// RepairsAtCreation.
constexpr const char* kRetagWarning =
    "'Checkpoint' script attached to object without the 'Respawn' tag, tag has been assigned automatically";
constexpr const char* kNoHealthError = "For Checkpoint to work, the Player needs 'Health' script attached";

// The colour Post gives a renderer by default. Creation must leave it alone, and a touched
// checkpoint paints the others with it.
const Color kResting{0.48f, 0.55f, 0.66f, 1};

/// Physics, recorded sound, the stored values (the tutorial done unless told otherwise), a
/// level controller (not started) to count, and a kinematic body tagged "Player" with Health.
class PostWorld {
 public:
  // The hero starts at z = -30 while the posts stand at z = 0 or 20, so nothing touches before a
  // test moves the player. The controller stays inactive because just its counter is needed.
  explicit PostWorld(bool firstRun = false, bool playerHealth = true) {
    RegisterAllComponents(ComponentRegistry::Global());
    audio = &AddRecordingAudio(engine);
    PhysicsWorld::Of(engine);
    StoredProgress& stored = engine.AddSystem(std::make_unique<StoredProgress>(PreferencesStore::InMemory()));
    // A fresh in-memory store counts as a first run, so the ordinary case has to complete the
    // tutorial explicitly.
    if (!firstRun) stored.CompleteTutorial();
    SceneObject& controller = Place(engine.CurrentScene(), "Level", Vec3(0));
    controller.SetActive(false);
    gui = &controller.AddComponent<GUIManager>();
    SceneObject& p = Place(engine.CurrentScene(), "Hero", {0, 0, -30});
    p.tag = "Player";
    p.AddComponent<RigidBody>().isKinematic = true;
    p.AddComponent<SphereCollider>().radius = 0.5f;
    if (playerHealth) health = &p.AddComponent<Health>();
    player = &p;
  }
  // The flag is static and outlives the world. Left set by the first-run test, it would fail a
  // later test that expects it to be false.
  ~PostWorld() { GUIManager::isCheck = false; }

  /// A checkpoint at `at` with a renderer in `color`, linked to the controller; `configure`
  /// runs before its creation.
  Checkpoint& Post(Vec3 at, Color color = kResting, const std::function<void(SceneObject&)>& configure = {}) {
    // Numbers start at 1, so the first post is "Checkpoint 1", the name one test searches for
    // after the removal.
    SceneObject& o = Place(engine.CurrentScene(), "Checkpoint " + std::to_string(++made_), at);
    // Kept inactive while it is put together, so that creation sees the final tag, colour and
    // links.
    o.SetActive(false);
    o.tag = "Respawn";
    o.AddComponent<MeshRenderer>().material.color = color;
    Checkpoint& c = o.AddComponent<Checkpoint>();
    c.gui = gui;
    // No AudioSource is added here: adding the Checkpoint must have brought one, so this line has
    // to come after it.
    o.GetComponent<AudioSource>()->clip.path = "sounds/player/jump.wav";
    // Runs after the defaults are set, so a test can override any of them, such as the tag.
    if (configure) configure(o);
    o.SetActive(true);
    return c;
  }
  /// Moves the player to `to` and runs frames until a physics step has seen it there.
  void Touch(Vec3 to) {
    player->transform.SetPosition(to);
    // One 1/60 s frame is shorter than a 0.02 s physics step and may contain none; two frames last
    // 0.033 s and contain at least one.
    RunFrames(engine, 2);
  }
  int Plays() const {
    int n = 0;
    // The comparison adds 1 for a Play event and 0 for other kinds of record.
    for (const SoundRecord& r : audio->Record()) n += r.kind == SoundEventKind::Play;
    return n;
  }

  // The engine owns the objects behind the pointers below, so they are valid just as long as it
  // is, and a removed object must not be reached through them.
  Engine engine;
  AudioSystem* audio = nullptr;
  GUIManager* gui = nullptr;
  SceneObject* player = nullptr;
  Health* health = nullptr;

 private:
  int made_ = 0;
};

TEST(Checkpoint, RepairsAtCreation) {
  struct Case {
    const char* name;
    std::string tag;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"tagged", "Respawn", {}},
      {"untagged", "Untagged", {kRetagWarning}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PostWorld w;
    // Starts after the world is built, so the exact comparison below sees only what creating the
    // post logs; the tagged case must log no warning at all.
    LogCapture log;
    Checkpoint& post = w.Post({0, 0, 0}, kResting, [&](SceneObject& o) { o.tag = c.tag; });
    EXPECT_EQ(log.Texts(LogLevel::Warning), c.warnings);
    EXPECT_EQ(post.Object().tag, "Respawn");
    // Post adds no capsule, so both the collider and its trigger setting come from the component.
    EXPECT_TRUE(post.Object().GetComponent<CapsuleCollider>()->isTrigger);
    ExpectColor(post.Object().GetComponent<MeshRenderer>()->material.color, kResting);
  }
}

TEST(Checkpoint, TouchedByThePlayerCountsUpToThree) {
  PostWorld w;
  // A handle turns false once its object is gone, which a plain reference to a removed post could
  // not show.
  std::vector<Handle<SceneObject>> posts;
  // Four posts for a limit of three: the fourth touch must still move the respawn point, play the
  // sound and remove the post, while the count stays at min(4, 3) = 3.
  for (int p = 0; p < 4; ++p) posts.emplace_back(&w.Post({float(p) * 20, 0, 20}).Object());
  w.engine.Frame(kFrame);
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE("checkpoint " + std::to_string(p));
    const Vec3 pivot = posts[std::size_t(p)]->transform.Position();
    // Touched slightly off its pivot, so that the respawn point is shown to be the checkpoint's
    // position and not the player's.
    w.Touch(pivot + Vec3(0.3f, 0.5f, 0));
    EXPECT_FALSE(posts[std::size_t(p)]) << "gone after its frame";
    ExpectNear(w.health->respawnPos, pivot);
    EXPECT_EQ(w.gui->chkPcleared, std::min(p + 1, 3));
  }
  EXPECT_EQ(w.Plays(), 4);
  EXPECT_FALSE(GUIManager::isCheck);
}

TEST(Checkpoint, LightsItselfAndRestsTheOthersInItsOwnRestingColour) {
  PostWorld w;
  const Color otherResting{0.9f, 0.1f, 0.1f, 1};
  Checkpoint& first = w.Post({0, 0, 20}, kResting, [](SceneObject& o) {
    o.GetComponent<Checkpoint>()->activeColor = {0.2f, 0.9f, 0.4f, 1};
  });
  SceneObject& other = w.Post({20, 0, 20}, otherResting).Object();
  // Three different colours tell the outcomes apart: red is this post's own at creation, yellow
  // its present one, and the expected kResting belongs to the post that is touched.
  other.GetComponent<MeshRenderer>()->material.color = {1, 1, 0, 1};  // lit by hand
  w.engine.Frame(kFrame);
  // The touch itself, so the colours can be read before the frame's end removes the post.
  first.OnTriggerEnter(*w.player->GetComponent<Collider>());
  EXPECT_EQ(w.gui->chkPcleared, 1);
  // The active colour was given with alpha 1, but the lit renderer ends at alpha 0.4 with the same
  // red, green and blue.
  ExpectColor(first.Object().GetComponent<MeshRenderer>()->material.color, {0.2f, 0.9f, 0.4f, 0.4f});
  ExpectColor(other.GetComponent<MeshRenderer>()->material.color, kResting);
  // The touch marks the object as destroyed at once, yet it can be read until the frame ends.
  EXPECT_TRUE(first.Object().IsDestroyed());
  w.engine.Frame(kFrame);
  EXPECT_EQ(w.engine.CurrentScene().FindObject("Checkpoint 1", true), nullptr) << "gone at the end of the frame";
}

TEST(Checkpoint, OnTheFirstRunItTellsTheTutorialInstead) {
  PostWorld w(/*firstRun=*/true);
  Handle<SceneObject> post(&w.Post({0, 0, 20}).Object());
  w.engine.Frame(kFrame);
  // Just the count is replaced by the flag: the respawn point and the removal work as in a normal
  // run.
  w.Touch({0, 0.5f, 20});
  EXPECT_TRUE(GUIManager::isCheck);
  EXPECT_EQ(w.gui->chkPcleared, 0);
  EXPECT_FALSE(post);
  ExpectNear(w.health->respawnPos, {0, 0, 20});
}

TEST(Checkpoint, IgnoresOtherBodies) {
  PostWorld w;
  Handle<SceneObject> post(&w.Post({0, 0, 20}).Object());
  // Stands at the point where other tests touch with the player, so the missing "Player" tag is
  // what makes the post ignore it.
  SceneObject& crate = Place(w.engine.CurrentScene(), "Crate", {0, 0.5f, 20});
  crate.AddComponent<RigidBody>().isKinematic = true;
  crate.AddComponent<SphereCollider>();
  RunFrames(w.engine, 4);
  EXPECT_TRUE(post);
  EXPECT_EQ(w.gui->chkPcleared, 0);
  EXPECT_EQ(w.Plays(), 0);
}

TEST(Checkpoint, APlayerWithoutHealthIsReportedAndIgnored) {
  PostWorld w(false, /*playerHealth=*/false);
  Handle<SceneObject> post(&w.Post({0, 0, 20}).Object());
  // The capture begins after the post is created, so the single error expected below is logged
  // during the first frame.
  LogCapture log;
  w.engine.Frame(kFrame);
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{kNoHealthError});
  w.Touch({0, 0.5f, 20});
  RunFrames(w.engine, 2);
  // The post stays in place, since a touch without Health to hold the respawn point must not use
  // it up.
  EXPECT_TRUE(post);
  EXPECT_EQ(w.gui->chkPcleared, 0);
}

TEST(Checkpoint, TwoPlayerCollidersInOneStepCountOnce) {
  PostWorld w;
  SceneObject& foot = w.engine.CurrentScene().CreateObject("Foot", w.player);
  foot.tag = "Player";
  // The offset of 0.2 keeps this sphere overlapping the hero's own, so both reach the post in the
  // same step. The post is removed only at the end of the frame, so the second entry can still
  // arrive and must be ignored.
  foot.AddComponent<SphereCollider>().center = {0.2f, 0, 0};
  Handle<SceneObject> post(&w.Post({0, 0, 20}).Object());
  w.engine.Frame(kFrame);
  w.Touch({0, 0.5f, 20});
  EXPECT_FALSE(post);
  EXPECT_EQ(w.gui->chkPcleared, 1);
  EXPECT_EQ(w.Plays(), 1);
}

}  // namespace
}  // namespace ct::test
